// What the backend is asked to do for the device services, and the order in which an alert's
// answer runs its callbacks: below both the services (engine/device) and the backends.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

enum class AlertButton { Positive, Neutral };

struct AlertRequest {
    // Every member has an initializer, so designated initializers may leave any of them out.
    std::string title{};
    std::string message{};
    std::string positiveLabel = "OK";
    /// Empty: no neutral button.
    std::string neutralLabel{};
    std::function<void()> onPositive{};
    std::function<void()> onNeutral{};
    /// Runs whenever the dialog closes: after a button's callback, or alone when dismissed.
    std::function<void()> onDismiss{};
};

/// Runs the pressed button's callback, then onDismiss (each guarded); for backends.
void AnswerAlert(const AlertRequest& request, AlertButton button);
/// Runs only onDismiss (the dialog was closed without a button); for backends.
void DismissAlert(const AlertRequest& request);

enum class HapticPattern {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    Vibrate
};

/// One request to the device: a pattern with the duration and strength that stand for it where
/// the device has no pattern of its own (a game controller's rumble, say).
struct HapticRequest {
    HapticPattern pattern = HapticPattern::Vibrate;
    float durationSeconds = 0;
    float strength = 0;  // 0 to 1
    /// What the caller called the effect (e.g. "QuickImpact"); the pattern's name when empty.
    std::string label;
};

}  // namespace engine
