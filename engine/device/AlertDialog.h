// The native alert dialog: a title, a message, a positive and an optional neutral button. Showing
// never blocks the frame loop; the answer arrives later through the callbacks.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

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

class AlertDialog {
public:
    static void Show(AlertRequest request);
    /// Runs the pressed button's callback, then onDismiss (each guarded); for backends.
    static void Answer(const AlertRequest& request, AlertButton button);
    /// Runs only onDismiss (the dialog was closed without a button); for backends.
    static void Dismiss(const AlertRequest& request);
    /// `text` with its lines broken between words so that none is longer than `columns`
    /// characters (a word longer than that is cut); its own line breaks stay. For native dialogs
    /// that size themselves to their longest line.
    static std::string Wrap(std::string_view text, int columns);
};

}  // namespace engine
