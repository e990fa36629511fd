// The pool of flying images, driven on real time so it runs while the game is paused.
#include "presentation/UIMoveManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "presentation/UIMover.h"

// Builds a fixed set of movers from a template and hands every launch to the next one round the
// ring, while the late update steps them all with unscaled time. A delayed request is counted in
// waiting_ until its timer launches it, so pending() covers requests both queued and in flight.
void UIMoveManager::Start() {
    for (int i = 0; i < count; ++i) {
        engine::GameObject* copy = prefObject.Instantiate(&transform(), false);
        if (copy == nullptr)
            continue;
        auto* mover = copy->GetComponent<UIMover>();
        if (mover == nullptr)
            continue;
        mover->SetUp();
        copy->transform().SetLocalScale(engine::Vector3::one());
        copy->SetActive(false);
        movers.push_back(mover);
    }
}

void UIMoveManager::StartMove(engine::Vector3 from, engine::Vector3 to, float duration, float delaySeconds,
                              engine::Event<> onReached) {
    if (delaySeconds == 0) {
        Launch(from, to, duration, std::move(onReached));
        return;
    }
    ++waiting_;
    engine::Scheduler::Get().InvokeRealtime(
        this,
        [this, from, to, duration, onReached] {
            // The count drops just before the launch, so the request turns from waiting into
            // flying without being counted twice.
            --waiting_;
            Launch(from, to, duration, onReached);
        },
        delaySeconds);
}

void UIMoveManager::Launch(engine::Vector3 from, engine::Vector3 to, float duration,
                           engine::Event<> onReached) {
    if (movers.empty())
        return;
    // The index keeps growing and wraps by modulo. With 10 movers the eleventh launch takes mover
    // 0 again, even if that one is still flying, and its flight is replaced.
    UIMover* mover = movers[static_cast<std::size_t>(index % static_cast<int>(movers.size()))];
    mover->StartMove(from, to, duration, std::move(onReached));
    ++index;
}

void UIMoveManager::LateUpdate() {
    float dt = engine::Time::unscaledDeltaTime();
    for (UIMover* mover : movers) mover->Step(dt);
}

int UIMoveManager::pending() const {
    int flying = 0;
    for (UIMover* mover : movers) flying += mover->active ? 1 : 0;
    return flying + waiting_;
}
