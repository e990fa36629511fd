// A button that shrinks while held and answers with its action, a haptic tick and a click sound.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "engine/ui/PointerHandlers.h"

namespace StandardAssets {

// Holds the settings and animation state of a pressable button, driven by pointer callbacks and a
// late per-frame step.
class ButtonClick : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerClickHandler {
public:
    bool singleClick = false;
    // Fires once on pointer down in place of the click; it does not repeat while held.
    bool callOnHold = false;
    engine::Event<> onClick;
    // Matters only with singleClick: once set, it blocks every later Fire.
    bool _clickedOnce = false;
    bool startAnimate = false;
    bool animateUp = false;
    /// The object's own transform.
    engine::Transform* tr = nullptr;
    // The resting scale, which the release animation returns to.
    engine::Vector3 currentScale{1, 1, 1};
    bool firstDown = false;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

protected:
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Fire();
};

}  // namespace StandardAssets
