// Wait bookkeeping of routines.
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Each co_await in a routine goes through an await_transform overload, which records the kind of
// wait, its deadline or condition and the current frame in the promise, then suspends. Ready
// checks that record against the clocks and frame it is given, and Resume continues the body up to
// its next wait. An exception leaving the body is logged here and the routine then counts as done.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in routine: ") + e.what());
    } catch (...) {
        Log::Error("Exception in routine");
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    kind = WaitKind::Scaled;
    // The deadline is fixed when the wait begins: 2 seconds awaited at time 10 ends at 12.
    deadline = World::Get().time() + w.seconds;
    suspendFrame = World::Get().frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    kind = WaitKind::Realtime;
    deadline = World::Get().unscaledTime() + w.seconds;
    suspendFrame = World::Get().frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitNextFrame) {
    kind = WaitKind::NextFrame;
    suspendFrame = World::Get().frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    kind = WaitKind::Until;
    condition = std::move(w.condition);
    suspendFrame = World::Get().frameCount();
    return {};
}

bool Routine::Ready(double scaledTime, double realTime, std::int64_t frame) const {
    // This also covers an empty handle, which has no promise to read.
    if (done())
        return false;
    const promise_type& p = handle_.promise();
    // A wait begun in frame 7 is first tested in frame 8, even one of zero seconds.
    if (frame <= p.suspendFrame)
        return false;
    switch (p.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Scaled:
            return scaledTime >= p.deadline;
        case WaitKind::Realtime:
            return realTime >= p.deadline;
        case WaitKind::Until:
            // An empty condition counts as met, since calling it would throw.
            return !p.condition || p.condition();
    }
    return false;
}

void Routine::Resume() {
    if (!done()) {
        handle_.promise().kind = WaitKind::None;
        handle_.resume();
    }
}

}  // namespace engine
