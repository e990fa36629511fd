// Read access to the frame clocks and the time scale.
#pragma once

#include <cstdint>

#include "engine/core/World.h"

namespace engine {

struct Time {
    /// Scaled seconds of this frame (0 while the time scale is 0).
    static float deltaTime() { return World::Get().deltaTime(); }
    static float unscaledDeltaTime() { return World::Get().unscaledDeltaTime(); }
    static double time() { return World::Get().time(); }
    static double unscaledTime() { return World::Get().unscaledTime(); }
    static float timeScale() { return World::Get().timeScale(); }
    /// Takes effect from the next frame.
    static void SetTimeScale(float scale) { World::Get().SetTimeScale(scale); }
    static std::int64_t frameCount() { return World::Get().frameCount(); }
};

}  // namespace engine
