// A vertical scroll view: the content, taller than its viewport, follows a finger dragged over
// it (or any element inside it) and stops at its ends. Elements inside still take plain taps; a
// press that turns into a drag no longer clicks.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class RectTransform;

class ScrollView : public Component, public IDragHandler {
public:
    /// The visible window; the content is its child, anchored at its top edge (pivot y 1).
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    /// Told the new position after every change.
    Event<float> onScroll;

    /// How far the content's top lies above the viewport's top, in the content's units: 0 at the
    /// start, maxScroll() at the end.
    float scrollPosition() const;
    float maxScroll() const;
    /// Clamped to 0..maxScroll().
    void SetScrollPosition(float position);
    /// Moves the content by `units` (positive: on toward its end).
    void ScrollBy(float units) { SetScrollPosition(scrollPosition() + units); }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    /// Screen pixels per content unit.
    float PixelsPerUnit() const;
};

}  // namespace engine
