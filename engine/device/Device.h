// Facts about the device the game asks for: internet reachability.
#pragma once

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

class Device {
public:
    static NetworkReachability internetReachability();
};

}  // namespace engine
