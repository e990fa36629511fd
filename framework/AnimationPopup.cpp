// The pop-in's curve and its playback on game time.
#include "framework/AnimationPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace StandardAssets {

// Enabling the object or calling StartPopup rewinds curve time and applies that scale at once,
// then LateUpdate advances it until it passes the curve's end. The scale is the rest scale times
// the curve's value, so Awake has to read it before the first ApplyScale overwrites it.
void AnimationPopup::Awake() {
    tr = &transform();
    currentScale = tr->localScale();
}

void AnimationPopup::OnEnable() {
    PrepareCurve();
    reverse = false;
    t = 0;
    startAnimation = true;
    ApplyScale();
}

void AnimationPopup::StartPopup(bool playReverse) {
    PrepareCurve();
    reverse = playReverse;
    t = reverse ? scaleCurve.lastKeyTime() : 0;
    startAnimation = true;
    ApplyScale();
}

void AnimationPopup::PrepareCurve() {
    if (ownCurve)
        return;
    scaleCurve.ClearKeys();
    scaleCurve.AddKey(0.0f, 0.0f);
    scaleCurve.AddKey(0.5f, 1.1f);
    scaleCurve.AddKey(1.0f, 1.0f);
}

void AnimationPopup::ApplyScale() {
    if (tr != nullptr)
        tr->SetLocalScale(currentScale * scaleCurve.Evaluate(t));
}

void AnimationPopup::LateUpdate() {
    if (!startAnimation)
        return;
    // At 4 curve units per second the built-in pop reaches its 1.1 key after 0.125 s and ends
    // after 0.25 s.
    t += (reverse ? -4.0f : 4.0f) * engine::Time::deltaTime();
    ApplyScale();
    if ((!reverse && t >= scaleCurve.lastKeyTime()) || (reverse && t <= 0))
        startAnimation = false;
}

}  // namespace StandardAssets
