// The data folder in the browser: an IndexedDB-backed folder of the page's file system, loaded
// before the game boots and written back whenever the game declares a file changed.
#pragma once

#include <filesystem>

namespace engine::web {

class WebStorage {
public:
    /// Creates `folder`, takes its lock among the site's tabs (Web Locks, held for the page's
    /// life), mounts browser storage on it and starts loading what it holds. Ready() turns true
    /// once loaded. While another tab holds the lock the page says so, reads and writes nothing,
    /// and goes on when that tab closes. When the browser refuses storage (a private window,
    /// say), the folder lives only as long as the page, with a warning in the log.
    static void Mount(const std::filesystem::path& folder);
    static bool Ready();
    /// Starts writing the folder to browser storage; a request during a write runs once more after it.
    static void Flush();
};

}  // namespace engine::web
