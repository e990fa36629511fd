// The easing curves of the tween layer: each maps normalised time t in [0, 1] to a progress
// fraction (0 at t = 0, 1 at t = 1; the back eases overshoot on the way).
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The back eases use the conventional overshoot of 1.70158.
float EvaluateEase(Ease ease, float t);

}  // namespace engine
