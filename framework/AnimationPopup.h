// A pop-in for interface elements that appear: from nothing past their size and back to it,
// each time the element is enabled (or played backward to vanish).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace StandardAssets {

class AnimationPopup : public engine::Component {
public:
    /// The object's own transform.
    engine::Transform* tr = nullptr;
    bool reverse = false;
    /// The rest scale, taken when the element is created.
    engine::Vector3 currentScale{1, 1, 1};
    bool startAnimation = false;
    /// Curve time, advancing 4 per second of game time.
    float t = 0;
    /// Keep `scaleCurve` as authored instead of the built-in pop (0 to 1.1 to 1).
    bool ownCurve = false;
    engine::AnimationCurve scaleCurve;

    /// Plays the pop forward, or backward from its end when `reverse`.
    void StartPopup(bool reverse);

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void PrepareCurve();
    void ApplyScale();
};

}  // namespace StandardAssets
