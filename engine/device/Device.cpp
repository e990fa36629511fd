// Device facts, answered by the backend.
#include "engine/device/Device.h"

#include "engine/backend/Backend.h"

namespace engine {

NetworkReachability Device::internetReachability() {
    return Backend::Current().internetReachability();
}

}  // namespace engine
