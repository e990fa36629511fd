// Slider values from the pointer and their display.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Turns a horizontal pointer position into a value and shows it through the anchors of the fill
// and the handle. A press starts the following and Update repeats it from the mouse position until
// release. Both go through SetValue, which clamps, stores and redraws before listeners run.
void Slider::SetValue(float value, bool notify) {
    float v = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers)
        v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    ShowValue();
    if (changed && notify)
        onValueChanged.Invoke(v);
}

float Slider::normalizedValue() const {
    return maxValue != minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::ShowValue() {
    float n = std::clamp(normalizedValue(), 0.0f, 1.0f);
    if (fillRect != nullptr)
        fillRect->SetAnchors({0, 0}, {n, 1});
    if (handleRect != nullptr)
        handleRect->SetAnchors({n, 0.5f}, {n, 0.5f});
}

void Slider::FollowPointer(float screenX) {
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (rect == nullptr)
        return;
    Rect r = rect->screenRect();
    if (r.width <= 0)
        return;
    float n = std::clamp((screenX - r.x) / r.width, 0.0f, 1.0f);
    // With a range of 0 to 10, a pointer 50 pixels into a 200-pixel track gives n = 0.25 and the
    // value 2.5, which wholeNumbers turns into 3.
    SetValue(minValue + n * (maxValue - minValue));
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    dragging_ = true;
    FollowPointer(eventData.position.x);
}

void Slider::OnPointerUp(PointerEventData&) {
    dragging_ = false;
}

void Slider::Update() {
    if (dragging_)
        FollowPointer(Input::mousePosition().x);
}

}  // namespace engine
