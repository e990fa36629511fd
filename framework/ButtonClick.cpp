// Button press animation on real time, and firing with feedback.
#include "framework/ButtonClick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/SA.h"

namespace StandardAssets {

// Pointer events choose a target and LateUpdate moves the scale towards it: 0.875 of the rest
// scale after a press, the rest scale after a release. Fire runs on the press when callOnHold is
// set, otherwise on the click.
void ButtonClick::Start() {
    tr = &transform();
}

void ButtonClick::OnEnable() {
    firstDown = false;
}

void ButtonClick::OnPointerDown(engine::PointerEventData&) {
    if (tr == nullptr)
        tr = &transform();
    // Read only at the first press after enabling: a later press can find the button still shrunk,
    // and taking that as the rest scale would leave it smaller.
    if (!firstDown) {
        currentScale = tr->localScale();
        firstDown = true;
    }
    startAnimate = true;
    animateUp = false;
    if (callOnHold)
        Fire();
}

void ButtonClick::OnPointerUp(engine::PointerEventData&) {
    animateUp = true;
}

void ButtonClick::OnPointerClick(engine::PointerEventData&) {
    if (!callOnHold)
        Fire();
}

void ButtonClick::Fire() {
    if (singleClick && _clickedOnce)
        return;
    // Set before Invoke, so a listener that leads back here cannot run the action twice.
    if (singleClick)
        _clickedOnce = true;
    onClick.Invoke();
    SA::PlayHaptic(SA::HapticTypes::LightImpact);
    SA::PlaySound(SoundType::button, 1, 1, 0);
}

void ButtonClick::LateUpdate() {
    if (!startAnimate || tr == nullptr)
        return;
    engine::Vector3 target = animateUp ? currentScale : currentScale * 0.875f;
    tr->SetLocalScale(
        engine::Vector3::MoveTowards(tr->localScale(), target, 3.0f * engine::Time::unscaledDeltaTime()));
    if (animateUp && (tr->localScale() - currentScale).sqrMagnitude() < 9.9999994e-11f) {
        startAnimate = false;
        animateUp = false;
    }
}

}  // namespace StandardAssets
