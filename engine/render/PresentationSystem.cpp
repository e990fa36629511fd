// The frame step of particles and animators, in creation order.
#include "engine/render/PresentationSystem.h"

#include <algorithm>

#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

// Steps the registered particle systems, then the animators, in the world's AfterLate phase. The
// first call to Get creates the one instance and registers it. OnFrame sweeps out references to
// destroyed components before stepping those that are active and enabled, and a world reset
// empties both lists while the instance stays.
PresentationSystem& PresentationSystem::Get() {
    static PresentationSystem* instance = [] {
        auto* system = new PresentationSystem();  // lives for the process, like the world
        World::Get().AddSystem(FramePhase::AfterLate, system);
        return system;
    }();
    return *instance;
}

void PresentationSystem::Add(ParticleSystem* system) {
    particleSystems_.emplace_back(system);
}

void PresentationSystem::Add(Animator* animator) {
    animators_.emplace_back(animator);
}

void PresentationSystem::OnFrame(FramePhase, const FrameTime& time) {
    std::erase_if(particleSystems_, [](const Ref<ParticleSystem>& r) { return r.get() == nullptr; });
    std::erase_if(animators_, [](const Ref<Animator>& r) { return r.get() == nullptr; });
    for (std::size_t i = 0; i < particleSystems_.size(); ++i) {
        ParticleSystem* s = particleSystems_[i].get();
        if (s == nullptr || !s->isActiveAndEnabled())
            continue;
        s->Simulate(s->useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    }
    // Indexing with a fresh size() stays valid if a step adds a component, where iterators could
    // dangle; null is tested again because an entry may die after the sweep.
    for (std::size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i].get();
        if (a == nullptr || !a->isActiveAndEnabled())
            continue;
        a->Advance(a->useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    }
}

void PresentationSystem::OnWorldReset() {
    particleSystems_.clear();
    animators_.clear();
}

}  // namespace engine
