// A minimal clickable: runs its listeners when clicked (press and release on it) while
// interactable. Pressed-state visuals are left to the game.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Button : public Component, public IPointerClickHandler {
public:
    bool interactable = true;
    /// Run in order on each click; a listener may change the list (the click uses a copy).
    std::vector<std::function<void()>> onClick;

    /// interactable, and no enabled CanvasGroup up the chain switches interaction off.
    bool IsInteractable() const;
    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
