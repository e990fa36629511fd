// Alert requests and the order in which an answer runs their callbacks.
#include "engine/device/AlertDialog.h"

#include "engine/core/World.h"
#include "engine/platform/Backend.h"

namespace engine {

void AlertDialog::Show(AlertRequest request) {
    Backend::Current().ShowAlert(std::move(request));
}

void AlertDialog::Answer(const AlertRequest& request, AlertButton button) {
    const auto& pressed = button == AlertButton::Positive ? request.onPositive : request.onNeutral;
    if (pressed)
        World::Guard("alert button", pressed);
    Dismiss(request);
}

void AlertDialog::Dismiss(const AlertRequest& request) {
    if (request.onDismiss)
        World::Guard("alert dismissal", request.onDismiss);
}

}  // namespace engine
