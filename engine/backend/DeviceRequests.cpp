// The order in which an alert's answer runs its callbacks.
#include "engine/backend/DeviceRequests.h"

#include "engine/core/World.h"

namespace engine {

void AnswerAlert(const AlertRequest& request, AlertButton button) {
    const auto& pressed = button == AlertButton::Positive ? request.onPositive : request.onNeutral;
    if (pressed)
        World::Guard("alert button", pressed);
    DismissAlert(request);
}

void DismissAlert(const AlertRequest& request) {
    if (request.onDismiss)
        World::Guard("alert dismissal", request.onDismiss);
}

}  // namespace engine
