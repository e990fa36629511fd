// Button click handling.
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// Runs the click listeners in order, unless the button's own flag or an enabled CanvasGroup on it
// or above it switches interaction off.
bool Button::IsInteractable() const {
    return interactable && CanvasGroup::InheritedInteractable(gameObject());
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable())
        return;
    std::vector<std::function<void()>> listeners = onClick;
    for (const auto& listener : listeners) {
        // Calling an empty std::function would throw, so empty entries are skipped.
        if (listener)
            World::Guard("Button.onClick", listener);
    }
}

}  // namespace engine
