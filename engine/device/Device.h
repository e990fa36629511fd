// Facts about the device the game asks for: internet reachability.
#pragma once

#include "engine/backend/DeviceRequests.h"

namespace engine {

class Device {
public:
    static NetworkReachability internetReachability();
};

}  // namespace engine
