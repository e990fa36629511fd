// An on/off switch: a click flips it; its check graphic shows while it is on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class GameObject;

class Toggle : public Component, public IPointerClickHandler {
public:
    bool interactable = true;
    /// Shown while on (a check mark); may be null.
    GameObject* graphic = nullptr;
    /// Runs with the new value whenever it changes.
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    /// `notify` false changes it without running onValueChanged (filling a form).
    void SetIsOn(bool value, bool notify = true);
    void OnPointerClick(PointerEventData& eventData) override;

private:
    bool isOn_ = false;
};

}  // namespace engine
