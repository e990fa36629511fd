// Delayed calls and routines, resumed once per frame after the tweens.
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Delayed calls and routines sit in two lists, each entry tied to its owner by a Ref. Run takes
// the due calls out, runs them in order, then resumes the routines whose waits have ended, so a
// routine sees what this frame's calls did. Entries whose owner is gone are skipped and swept out
// by Run or Purge. While routines are being resumed, stopping one only marks it, because its own
// frame may be on the stack.
Scheduler& Scheduler::Get() {
    static Scheduler scheduler;
    return scheduler;
}

void Scheduler::Invoke(Component* owner, std::function<void()> call, float delaySeconds, std::string name) {
    // At time 10 a delay of 0.5 is due at 10.5, and a delay of -1 at 10.
    double due = World::Get().time() + std::max(0.0f, delaySeconds);
    calls_.push_back({Ref<Component>(owner), std::move(call), std::move(name), due, false, ++sequence_});
}

void Scheduler::InvokeRealtime(Component* owner, std::function<void()> call, float delaySeconds,
                               std::string name) {
    double due = World::Get().unscaledTime() + std::max(0.0f, delaySeconds);
    calls_.push_back({Ref<Component>(owner), std::move(call), std::move(name), due, true, ++sequence_});
}

void Scheduler::CancelInvoke(const Component* owner) {
    std::erase_if(calls_, [&](const Call& c) { return c.owner.get() == owner; });
}

void Scheduler::CancelInvoke(const Component* owner, const std::string& name) {
    std::erase_if(calls_, [&](const Call& c) { return c.owner.get() == owner && c.name == name; });
}

bool Scheduler::IsInvoking(const Component* owner) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return c.owner.get() == owner; });
}

std::size_t Scheduler::pendingCalls() const {
    // Calls of destroyed owners can linger until the next Run or Purge, so they are left out of
    // the count.
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.owner.get() != nullptr; }));
}

std::size_t Scheduler::runningRoutines() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](const Running& r) {
        return !r.dead && r.owner.get() != nullptr && !r.routine->done();
    }));
}

std::size_t Scheduler::pendingRealtime() const {
    return static_cast<std::size_t>(std::count_if(
        calls_.begin(), calls_.end(), [](const Call& c) { return c.realtime && c.owner.get() != nullptr; }));
}

void Scheduler::StartRoutine(Component* owner, Routine routine) {
    if (owner == nullptr || !routine.valid())
        return;
    if (!owner->gameObject().activeInHierarchy()) {
        Log::Error("Routine couldn't be started because the game object '" + owner->gameObject().name() +
                   "' is inactive!");
        return;
    }
    // Held on the heap so its address stays put when routines_ reallocates; Run resumes through a
    // raw pointer while the body may start more routines.
    auto holder = std::make_unique<Routine>(std::move(routine));
    holder->Resume();
    // A routine that finishes without waiting is never stored.
    if (!holder->done())
        routines_.push_back({Ref<Component>(owner), owner, std::move(holder)});
}

void Scheduler::DropRoutines(const std::function<bool(const Running&)>& which) {
    if (resuming_) {
        // A routine's frame may be executing right now: mark, erase after the walk.
        for (Running& r : routines_) {
            if (which(r))
                r.dead = true;
        }
    } else {
        std::erase_if(routines_, which);
    }
}

void Scheduler::StopRoutines(const Component* owner) {
    // The raw key is only compared, never dereferenced, so this still matches when the owner's Ref
    // already reads null.
    DropRoutines([&](const Running& r) { return r.ownerKey == owner; });
}

void Scheduler::Run(double scaledTime, double realTime) {
    std::int64_t frame = World::Get().frameCount();
    // Calls: those due now, in deadline order; calls scheduled while running wait a frame.
    std::uint64_t lastSequence = sequence_;
    // Due calls are moved out before any runs, so a callback can schedule or cancel without
    // disturbing this loop.
    std::vector<Call> due;
    for (auto it = calls_.begin(); it != calls_.end();) {
        bool isDue = it->sequence <= lastSequence && (it->realtime ? realTime : scaledTime) >= it->due;
        // A call whose owner is gone is erased here even when its time has not come.
        if (isDue || it->owner.get() == nullptr) {
            if (isDue && it->owner.get() != nullptr)
                due.push_back(std::move(*it));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        // Equal deadlines fall back to scheduling order: deadlines 2.0, 1.5 and 2.0 run as second,
        // first, third.
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (Call& c : due) {
        // An earlier call in this batch may have destroyed the owner.
        if (c.owner.get() == nullptr)
            continue;
        World::Guard("delayed call", c.call);
    }

    // Routines: walk by index, since a resumed routine may start others.
    resuming_ = true;
    // Routines started during the walk land beyond this count and wait for the next Run; they
    // already ran to their first wait in StartRoutine. The size test in the loop covers a list
    // that shrinks meanwhile.
    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        if (routines_[i].dead || routines_[i].owner.get() == nullptr)
            continue;
        Routine* routine = routines_[i].routine.get();
        if (routine->Ready(scaledTime, realTime, frame))
            routine->Resume();
    }
    resuming_ = false;
    // With the walk over, stopped, orphaned and finished routines can be destroyed.
    std::erase_if(routines_,
                  [](const Running& r) { return r.dead || r.owner.get() == nullptr || r.routine->done(); });
}

// Delayed calls are left alone. Only components directly on this object match, so a child's
// routines need a call for the child.
void Scheduler::OnDeactivated(const GameObject& object) {
    DropRoutines([&](const Running& r) {
        Component* owner = r.owner.get();
        return owner == nullptr || &owner->gameObject() == &object;
    });
}

void Scheduler::Purge() {
    std::erase_if(calls_, [](const Call& c) { return c.owner.get() == nullptr; });
    // Going through DropRoutines lets this run in the middle of a resume walk.
    DropRoutines([](const Running& r) { return r.owner.get() == nullptr; });
}

// The sequence counter is kept, so later calls still number upwards.
void Scheduler::Clear() {
    calls_.clear();
    routines_.clear();
}

}  // namespace engine
