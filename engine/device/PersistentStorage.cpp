// Flush requests, answered by the backend.
#include "engine/device/PersistentStorage.h"

#include "engine/backend/Backend.h"

namespace engine {

void PersistentStorage::Flush() {
    Backend::Current().FlushStorage();
}

}  // namespace engine
