// Flipping a toggle.
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// Stores the state and matches the graphic to it before listeners run, so they see both updated;
// clicks take the same path once both interactable checks pass.
void Toggle::SetIsOn(bool value, bool notify) {
    bool changed = value != isOn_;
    isOn_ = value;
    if (graphic != nullptr && graphic->activeSelf() != value)
        graphic->SetActive(value);
    if (changed && notify)
        onValueChanged.Invoke(value);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (interactable && CanvasGroup::InheritedInteractable(gameObject()))
        SetIsOn(!isOn_);
}

}  // namespace engine
