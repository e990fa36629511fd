// Internet reachability from the system's network interfaces: some interface that is up and
// running, not loopback, with a routable IPv4 or IPv6 address counts as a local-area link.
#pragma once

#include "engine/device/Device.h"

struct ifaddrs;

namespace engine::sdl {

class Reachability {
public:
    /// Asks the system (getifaddrs); NotReachable when it cannot tell.
    static NetworkReachability Current();
    /// The answer for an interface list as getifaddrs gives it (null: no interfaces).
    /// Link-local addresses (169.254/16, fe80::/10) do not count: they reach no router.
    static NetworkReachability FromInterfaces(const ifaddrs* interfaces);
};

}  // namespace engine::sdl
