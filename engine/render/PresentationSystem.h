// Advances particle systems and animators once per frame, after the late updates, so that the
// drawing code reads state that includes everything the game did this frame.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

class Animator;
class ParticleSystem;

class PresentationSystem : public WorldSystem {
public:
    /// Registers itself with the world on first use.
    static PresentationSystem& Get();

    /// A particle system that may have work (it plays or holds particles) is simulated each frame
    /// until it has none left; one at rest costs the frame nothing.
    void Wake(ParticleSystem* system);
    /// Animators add themselves when created and leave when destroyed.
    void Add(Animator* animator);
    void Remove(Animator* animator);

    void OnFrame(FramePhase phase, const FrameTime& time) override;
    void OnWorldReset() override;

private:
    PresentationSystem() = default;

    std::vector<Ref<ParticleSystem>> awakeParticles_;
    std::vector<Animator*> animators_;  // creation order
};

}  // namespace engine
