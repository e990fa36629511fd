// Device haptics: named patterns and plain vibrations, forwarded to the backend.
#pragma once

#include <string>

#include "engine/backend/DeviceRequests.h"

namespace engine {

class Haptics {
public:
    static constexpr float kLightDurationSeconds = 0.02f;
    static constexpr float kLightStrength = 0.4f;
    static constexpr float kMediumStrength = 0.7f;
    static constexpr float kHeavyStrength = 1.0f;

    /// Off: every request is dropped (the player's own switch, like a phone's system setting).
    static bool enabled();
    static void SetEnabled(bool enabled);

    static void Play(HapticPattern pattern, std::string label = {});
    /// A plain vibration; the duration is clamped to [0, 5] s and the strength to [0, 1].
    static void Vibrate(float durationSeconds, float strength, std::string label = {});
    /// The duration and strength that stand for a pattern.
    static HapticRequest RequestFor(HapticPattern pattern);
    /// The pattern's name as written in code ("LightImpact").
    static const char* Name(HapticPattern pattern);
};

}  // namespace engine
