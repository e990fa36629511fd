// Reachability in the browser, which knows whether it is online and, on phones, over what.
#include <emscripten.h>

#include "engine/platform/sdl/Reachability.h"

// clang-format off
EM_JS(int, shelf_web_reachability, (), {
    if (!navigator.onLine) return 0;
    const connection = navigator.connection;
    return connection && connection.type === 'cellular' ? 1 : 2;
});
// clang-format on

namespace engine::sdl {

NetworkReachability Reachability::Current() {
    switch (shelf_web_reachability()) {
        case 0:
            return NetworkReachability::NotReachable;
        case 1:
            return NetworkReachability::ReachableViaCarrier;
        default:
            return NetworkReachability::ReachableViaLocalArea;
    }
}

}  // namespace engine::sdl
