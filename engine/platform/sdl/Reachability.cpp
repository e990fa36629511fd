// Reachability from getifaddrs.
#include "engine/platform/sdl/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace engine::sdl {

namespace {

// Decides reachability by looking for one interface that is live and has a usable address. Current
// fetches the system's list, passes it to FromInterfaces and frees it; FromInterfaces stops at the
// first interface that passes the flag test and Routable. Private IPv4 ranges count as routable
// here, and no traffic is sent to test the link.
bool Routable(const sockaddr* address) {
    if (address == nullptr)
        return false;
    if (address->sa_family == AF_INET) {
        sockaddr_in in{};
        std::memcpy(&in, address, sizeof in);
        // The address is in network byte order, so bytes[0] is the first octet on any host.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&in.sin_addr.s_addr);
        bool linkLocal = bytes[0] == 169 && bytes[1] == 254;
        return !linkLocal && bytes[0] != 127 && bytes[0] != 0;
    }
    if (address->sa_family == AF_INET6) {
        sockaddr_in6 in6{};
        std::memcpy(&in6, address, sizeof in6);
        const unsigned char* bytes = in6.sin6_addr.s6_addr;
        // The mask keeps the top two bits of the second byte, so fe80 to febf match.
        bool linkLocal = bytes[0] == 0xFE && (bytes[1] & 0xC0) == 0x80;
        return !linkLocal && !IN6_IS_ADDR_LOOPBACK(&in6.sin6_addr) &&
               !IN6_IS_ADDR_UNSPECIFIED(&in6.sin6_addr);
    }
    return false;  // link-layer entries (AF_PACKET) carry no address
}

}  // namespace

NetworkReachability Reachability::FromInterfaces(const ifaddrs* interfaces) {
    for (const ifaddrs* i = interfaces; i != nullptr; i = i->ifa_next) {
        unsigned flags = i->ifa_flags;
        bool live = (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
        if (live && Routable(i->ifa_addr))
            return NetworkReachability::ReachableViaLocalArea;
    }
    return NetworkReachability::NotReachable;
}

NetworkReachability Reachability::Current() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return NetworkReachability::NotReachable;
    NetworkReachability answer = FromInterfaces(interfaces);
    freeifaddrs(interfaces);
    return answer;
}

}  // namespace engine::sdl
