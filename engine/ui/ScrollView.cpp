// Dragging and clamping the scroll view's content.
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

float ScrollView::scrollPosition() const {
    return content != nullptr ? content->anchoredPosition().y : 0.0f;
}

float ScrollView::maxScroll() const {
    if (content == nullptr || viewport == nullptr)
        return 0;
    return std::max(0.0f, content->rect().height - viewport->rect().height);
}

void ScrollView::SetScrollPosition(float position) {
    if (content == nullptr)
        return;
    float clamped = std::clamp(position, 0.0f, maxScroll());
    Vector2 at = content->anchoredPosition();
    if (at.y == clamped)
        return;
    content->SetAnchoredPosition({at.x, clamped});
    onScroll.Invoke(clamped);
}

float ScrollView::PixelsPerUnit() const {
    if (viewport == nullptr)
        return 1;
    float units = viewport->rect().height;
    float pixels = viewport->screenRect().height;
    return units > 0 && pixels > 0 ? pixels / units : 1.0f;
}

void ScrollView::OnBeginDrag(PointerEventData&) {}

void ScrollView::OnDrag(PointerEventData& eventData) {
    // Screen y grows upward: a finger moving up pulls the content up, toward its end.
    ScrollBy(eventData.delta.y / PixelsPerUnit());
}

void ScrollView::OnEndDrag(PointerEventData&) {}

}  // namespace engine
