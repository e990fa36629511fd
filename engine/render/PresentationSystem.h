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

    /// Components add themselves when created; destroyed ones drop out on their own.
    void Add(ParticleSystem* system);
    void Add(Animator* animator);

    void OnFrame(FramePhase phase, const FrameTime& time) override;
    void OnWorldReset() override;

private:
    PresentationSystem() = default;

    std::vector<Ref<ParticleSystem>> particleSystems_;
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
