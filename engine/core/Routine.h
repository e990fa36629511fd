// Routines: C++ coroutines owned by a component that wait in scaled or real time, for the next
// frame or for a condition, resumed by the scheduler after the frame's updates.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

struct WaitForSeconds {
    float seconds;  // scaled game time
};
struct WaitForSecondsRealtime {
    float seconds;  // real time, unaffected by the time scale
};
struct WaitNextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine {
public:
    enum class WaitKind { None, Scaled, Realtime, NextFrame, Until };

    struct promise_type {
        WaitKind kind = WaitKind::None;
        double deadline = 0;            // on the clock of `kind`
        std::int64_t suspendFrame = 0;  // a wait never ends in the frame it began
        std::function<bool()> condition;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(WaitNextFrame);
        std::suspend_always await_transform(WaitUntil w);
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    /// True when the wait it is suspended on has ended at this clock reading and frame.
    bool Ready(double scaledTime, double realTime, std::int64_t frame) const;
    void Resume();

private:
    void Destroy() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

}  // namespace engine
