// The pointer event record and the handler interfaces a component implements (by multiple
// inheritance) to receive UI pointer events from the EventSystem.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/UiRaycastResult.h"

namespace engine {

class GameObject;

/// The one pointer's state as the EventSystem routes an event. Object pointers are valid during
/// the callback only; screen positions are pixels with the origin at the bottom-left.
struct PointerEventData {
    Vector2 position;
    /// Movement since the previous pointer event.
    Vector2 delta;
    Vector2 pressPosition;
    /// The object that took the press: the down handler found up the chain from the hit, else the
    /// click handler found that way; null while the pointer is up.
    GameObject* pointerPress = nullptr;
    /// The top hit under the press, whether or not it handles anything.
    GameObject* rawPointerPress = nullptr;
    /// The pointer's current target (the top hit).
    GameObject* pointerEnter = nullptr;
    /// Cleared when the press can no longer become a click.
    bool eligibleForClick = false;
    /// True from the drag's begin to its end.
    bool dragging = false;
    UiRaycastResult pointerCurrentRaycast;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    /// Sent to the object that took the press, wherever the pointer is released.
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    /// Sent on release when the click handler under the pointer is the object that took the press.
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

/// Dragging: once a pressed pointer has moved kDragThresholdPixels from where it was pressed, the
/// first drag handler found up the chain from the pressed element takes the drag, and the press
/// can no longer become a click.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
    /// Every move of the pointer while dragging; `eventData.delta` is the move.
    virtual void OnDrag(PointerEventData& eventData) = 0;
    /// On release, after the up event.
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

}  // namespace engine
