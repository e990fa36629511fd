// The native alert dialog: a title, a message, a positive and an optional neutral button. Showing
// never blocks the frame loop; the answer arrives later through the callbacks.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/backend/DeviceRequests.h"

namespace engine {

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
