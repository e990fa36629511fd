// Delayed calls (scaled or real time) and routines, each bound to a component: they are dropped
// when the component is destroyed; routines also stop when their object is deactivated.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;

class Scheduler {
public:
    static Scheduler& Get();

    /// Calls `call` after `delaySeconds` of scaled time (negative counts as 0). It survives the
    /// object being switched off and is dropped if `owner` is destroyed.
    void Invoke(Component* owner, std::function<void()> call, float delaySeconds, std::string name = {});
    /// The same on real time: runs while the time scale is 0.
    void InvokeRealtime(Component* owner, std::function<void()> call, float delaySeconds,
                        std::string name = {});
    void CancelInvoke(const Component* owner);
    void CancelInvoke(const Component* owner, const std::string& name);
    bool IsInvoking(const Component* owner) const;
    std::size_t pendingCalls() const;

    /// Runs `routine` at once up to its first wait; refused (with an error line) on an inactive object.
    void StartRoutine(Component* owner, Routine routine);
    void StopRoutines(const Component* owner);
    std::size_t runningRoutines() const;
    /// Real-time waits pending (routines waiting in real time, real-time delayed calls).
    std::size_t pendingRealtime() const;

    // Driven by the world.
    void Run(double scaledTime, double realTime);
    void OnDeactivated(const GameObject& object);
    /// Drops calls and routines whose owners are gone.
    void Purge();
    void Clear();

private:
    struct Call {
        Ref<Component> owner;
        std::function<void()> call;
        std::string name;
        double due;
        bool realtime;
        std::uint64_t sequence;
    };
    struct Running {
        Ref<Component> owner;
        const Component* ownerKey;
        std::unique_ptr<Routine> routine;
        bool dead = false;  // stopped while the scheduler was resuming routines
    };
    void DropRoutines(const std::function<bool(const Running&)>& which);
    std::vector<Call> calls_;
    std::vector<Running> routines_;
    std::uint64_t sequence_ = 0;
    bool resuming_ = false;
};

template <class T>
void Invoke(T* owner, void (T::*method)(), float delaySeconds) {
    Scheduler::Get().Invoke(
        owner, [owner, method] { (owner->*method)(); }, delaySeconds);
}
inline void Invoke(Component* owner, std::function<void()> call, float delaySeconds, std::string name = {}) {
    Scheduler::Get().Invoke(owner, std::move(call), delaySeconds, std::move(name));
}
inline void CancelInvoke(const Component* owner) {
    Scheduler::Get().CancelInvoke(owner);
}
inline void StartRoutine(Component* owner, Routine routine) {
    Scheduler::Get().StartRoutine(owner, std::move(routine));
}

}  // namespace engine
