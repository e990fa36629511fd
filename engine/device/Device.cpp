// Device facts, answered by the backend.
#include "engine/device/Device.h"

#include "engine/platform/Backend.h"

namespace engine {

NetworkReachability Device::internetReachability() {
    return Backend::Current().internetReachability();
}

}  // namespace engine
