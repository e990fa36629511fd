// Reachability from network interfaces: which interface lists count as a local-area link, and
// the system's own answer. Needs no display, audio device or network.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <string>
#include <vector>

#include "engine/platform/sdl/Reachability.h"

using engine::NetworkReachability;
using engine::sdl::Reachability;

namespace {

// Checks how a list of network interfaces is turned into a reachability answer. Each table row is
// converted by InterfaceList into the linked list that the system call would return, and the
// result of FromInterfaces is compared with the row's expected value. That keeps the rules
// testable whatever the machine is connected to. One last test asks the real system and accepts
// either of two answers.
constexpr unsigned kLive = IFF_UP | IFF_RUNNING;

// One row of an imaginary interface list. The same name may occur several times, since the system
// reports one entry per address.
struct Interface {
    const char* name;
    unsigned flags;
    const char* address;  // IPv4 or IPv6 text; null for a link-layer entry without an address
};

// One table row; the label becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores.
struct Case {
    const char* label;
    std::vector<Interface> interfaces;
    NetworkReachability expected;
};

// Lets GoogleTest print the label of a failing row instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.label;
}

// An ifaddrs list as getifaddrs would build it, owning its nodes and addresses.
class InterfaceList {
public:
    // Both vectors get their full size before the loop and never grow, because the nodes hold
    // pointers into them. A copy of the list would still point into the original, so pass head()
    // on and keep the list alive meanwhile.
    explicit InterfaceList(const std::vector<Interface>& interfaces)
        : nodes_(interfaces.size()), addresses_(interfaces.size()) {
        for (std::size_t i = 0; i < interfaces.size(); ++i) {
            ifaddrs& node = nodes_[i];
            // The field is not const in the system's struct, hence the cast; the name is borrowed
            // and has to outlive the list.
            node.ifa_name = const_cast<char*>(interfaces[i].name);
            node.ifa_flags = interfaces[i].flags;
            // The last node gets null, which is how a reader finds the end.
            node.ifa_next = i + 1 < interfaces.size() ? &nodes_[i + 1] : nullptr;
            sockaddr_storage& storage = addresses_[i];
            const char* text = interfaces[i].address;
            if (text == nullptr) {
                // An entry without an address text still has a non-null ifa_addr, with the packet
                // family, as Linux reports the link layer.
                storage.ss_family = AF_PACKET;
            } else if (inet_pton(AF_INET, text, &reinterpret_cast<sockaddr_in&>(storage).sin_addr) == 1) {
                storage.ss_family = AF_INET;
            } else if (inet_pton(AF_INET6, text, &reinterpret_cast<sockaddr_in6&>(storage).sin6_addr) == 1) {
                storage.ss_family = AF_INET6;
            } else {
                // Marks the test as failed but carries on, so a typing error in the table cannot
                // pass unnoticed.
                ADD_FAILURE() << "bad address " << text;
            }
            node.ifa_addr = reinterpret_cast<sockaddr*>(&storage);
        }
    }
    // Null for an empty list, which is what the row None hands to the code under test.
    const ifaddrs* head() const { return nodes_.empty() ? nullptr : &nodes_.front(); }

private:
    std::vector<ifaddrs> nodes_;
    std::vector<sockaddr_storage> addresses_;
};

class ReachabilityInterfaces : public ::testing::TestWithParam<Case> {};

// The list is a local variable, so its nodes stay valid for the whole call.
TEST_P(ReachabilityInterfaces, OnlyALiveRoutableInterfaceCounts) {
    InterfaceList list(GetParam().interfaces);
    EXPECT_EQ(Reachability::FromInterfaces(list.head()), GetParam().expected);
}

// Each negative row lacks one thing: an address beyond loopback, the up flag, the running flag, an
// IP address, or an address that is more than link-local (169.254.x.x and fe80::). The last row
// shows that one good entry is enough, even after entries that do not count.
INSTANTIATE_TEST_SUITE_P(
    Table, ReachabilityInterfaces,
    ::testing::Values(
        Case{"None", {}, NetworkReachability::NotReachable},
        Case{"LoopbackOnly",
             {{"lo", kLive | IFF_LOOPBACK, "127.0.0.1"}, {"lo", kLive | IFF_LOOPBACK, "::1"}},
             NetworkReachability::NotReachable},
        Case{"Down", {{"eth0", 0, "192.168.1.5"}}, NetworkReachability::NotReachable},
        Case{"UpWithoutCarrier", {{"eth0", IFF_UP, "192.168.1.5"}}, NetworkReachability::NotReachable},
        Case{"LinkLayerOnly", {{"wlan0", kLive, nullptr}}, NetworkReachability::NotReachable},
        Case{"LinkLocalOnly",
             {{"eth0", kLive, "169.254.10.20"}, {"eth0", kLive, "fe80::1"}},
             NetworkReachability::NotReachable},
        Case{"PrivateIPv4", {{"eth0", kLive, "192.168.1.5"}}, NetworkReachability::ReachableViaLocalArea},
        Case{"GlobalIPv6", {{"eth0", kLive, "2001:db8::7"}}, NetworkReachability::ReachableViaLocalArea},
        Case{"LoopbackThenWifi",
             {{"lo", kLive | IFF_LOOPBACK, "127.0.0.1"},
              {"wlan0", kLive, nullptr},
              {"wlan0", kLive, "10.0.0.3"}},
             NetworkReachability::ReachableViaLocalArea}),
    [](const auto& info) { return std::string(info.param.label); });

// The machine's own state is unknown, so the test only requires one of the two values that an
// interface list can yield.
TEST(ReachabilitySystem, AnswersWithAKnownValue) {
    NetworkReachability answer = Reachability::Current();
    EXPECT_TRUE(answer == NetworkReachability::NotReachable ||
                answer == NetworkReachability::ReachableViaLocalArea);
}

}  // namespace
