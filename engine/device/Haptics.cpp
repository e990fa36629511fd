// Pattern table of the haptics layer.
#include "engine/device/Haptics.h"

#include <algorithm>

#include "engine/backend/Backend.h"

namespace engine {

// Each entry holds the pattern, its duration in seconds, its strength and an empty label, which
// Play fills in afterwards. Selection has the strength of LightImpact for half its time, 0.01 s
// against 0.02 s.
HapticRequest Haptics::RequestFor(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection:
            return {pattern, 0.01f, kLightStrength, {}};
        case HapticPattern::Success:
            return {pattern, 0.12f, 0.6f, {}};
        case HapticPattern::Warning:
            return {pattern, 0.16f, 0.8f, {}};
        case HapticPattern::Failure:
            return {pattern, 0.24f, kHeavyStrength, {}};
        case HapticPattern::LightImpact:
            return {pattern, kLightDurationSeconds, kLightStrength, {}};
        case HapticPattern::MediumImpact:
            return {pattern, 0.035f, kMediumStrength, {}};
        case HapticPattern::HeavyImpact:
            return {pattern, 0.05f, kHeavyStrength, {}};
        case HapticPattern::Vibrate:
            return {pattern, 0.4f, kHeavyStrength, {}};
    }
    // Reached only by a value outside the named patterns, which yields a request of no length and
    // no strength.
    return {pattern, 0, 0, {}};
}

// The names are string literals, so the pointer stays valid and must not be freed.
const char* Haptics::Name(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection:
            return "Selection";
        case HapticPattern::Success:
            return "Success";
        case HapticPattern::Warning:
            return "Warning";
        case HapticPattern::Failure:
            return "Failure";
        case HapticPattern::LightImpact:
            return "LightImpact";
        case HapticPattern::MediumImpact:
            return "MediumImpact";
        case HapticPattern::HeavyImpact:
            return "HeavyImpact";
        case HapticPattern::Vibrate:
            return "Vibrate";
    }
    return "Vibrate";
}

namespace {
// One switch for the whole process, read by both Play and Vibrate at the moment of the call.
// Requests made while it is off are not kept for later.
bool hapticsEnabled = true;
}

bool Haptics::enabled() {
    return hapticsEnabled;
}
void Haptics::SetEnabled(bool enabled) {
    hapticsEnabled = enabled;
}

void Haptics::Play(HapticPattern pattern, std::string label) {
    if (!hapticsEnabled)
        return;
    HapticRequest request = RequestFor(pattern);
    // A caller's label replaces only the text, never the timing: Success without a label goes out
    // as "Success" with 0.12 s at 0.6.
    request.label = label.empty() ? Name(pattern) : std::move(label);
    Backend::Current().PlayHaptic(request);
}

void Haptics::Vibrate(float durationSeconds, float strength, std::string label) {
    if (!hapticsEnabled)
        return;
    // Carries the Vibrate pattern but the caller's own values, not the table's 0.4 s at full
    // strength. A call with 8 s and 1.5 is sent as 5 s and 1.
    Backend::Current().PlayHaptic({HapticPattern::Vibrate, std::clamp(durationSeconds, 0.0f, 5.0f),
                                   std::clamp(strength, 0.0f, 1.0f),
                                   label.empty() ? "Vibrate" : std::move(label)});
}

}  // namespace engine
