// A value between a minimum and a maximum picked along a horizontal track: pressed, the handle
// follows the pointer until release. The fill and the handle show where the value stands.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class RectTransform;

class Slider : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    /// Values snap to whole numbers.
    bool wholeNumbers = false;
    /// Stretched from the track's left edge to the value (its anchor maximum follows it).
    RectTransform* fillRect = nullptr;
    /// Anchored at the value along the track.
    RectTransform* handleRect = nullptr;
    Event<float> onValueChanged;

    float value() const { return value_; }
    /// Clamped to the range (and rounded with wholeNumbers); `notify` as Toggle's.
    void SetValue(float value, bool notify = true);
    /// 0 at the minimum, 1 at the maximum.
    float normalizedValue() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void Update() override;

private:
    void FollowPointer(float screenX);
    void ShowValue();
    float value_ = 0;
    bool dragging_ = false;
};

}  // namespace engine
