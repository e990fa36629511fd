// Making the data folder's latest writes last: on the desktop the files already are the storage;
// in the browser they are copied through to its persistent storage.
#pragma once

namespace engine {

class PersistentStorage {
public:
    /// Call after a file of the data folder was written, renamed or removed; returns at once.
    static void Flush();
};

}  // namespace engine
