// The frame step of particles and animators.
#include "engine/render/PresentationSystem.h"

#include <algorithm>

#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

// Runs the per-frame step of particle systems and animators from one instance that lives as long
// as the process. Particle systems enter the list through Wake and leave it in OnFrame once they
// neither play nor hold particles, while animators stay until Remove or a world reset.
PresentationSystem& PresentationSystem::Get() {
    static PresentationSystem* instance = [] {
        auto* system = new PresentationSystem();  // lives for the process, like the world
        World::Get().AddSystem(FramePhase::AfterLate, system);
        return system;
    }();
    return *instance;
}

void PresentationSystem::Wake(ParticleSystem* system) {
    // The flag keeps a system from being listed twice, which would simulate it twice a frame.
    if (system->awake_)
        return;
    system->awake_ = true;
    awakeParticles_.emplace_back(system);
}

void PresentationSystem::Add(Animator* animator) {
    animators_.push_back(animator);
}

void PresentationSystem::Remove(Animator* animator) {
    std::erase(animators_, animator);
}

void PresentationSystem::OnFrame(FramePhase, const FrameTime& time) {
    if (!awakeParticles_.empty()) {
        for (std::size_t i = 0; i < awakeParticles_.size(); ++i) {
            ParticleSystem* s = awakeParticles_[i].get();
            // Inactive systems are skipped but stay listed, so they carry on where they were once
            // active again.
            if (s == nullptr || !s->isActiveAndEnabled())
                continue;
            s->Simulate(s->useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
        }
        std::erase_if(awakeParticles_, [](const Ref<ParticleSystem>& r) {
            ParticleSystem* s = r.get();
            if (s == nullptr)
                return true;
            if (s->IsAlive())
                return false;
            // Clearing the flag lets a later Play or Emit put the system back in the list.
            s->awake_ = false;
            return true;
        });
    }
    for (Animator* a : animators_) {
        if (a->isActiveAndEnabled())
            a->Advance(a->useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    }
}

void PresentationSystem::OnWorldReset() {
    awakeParticles_.clear();
    animators_.clear();
}

}  // namespace engine
