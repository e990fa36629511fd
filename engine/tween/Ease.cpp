// The classic easing equations, written over normalised time.
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {

// Turns normalised time into eased progress, one formula per curve, each running from 0 at t = 0
// to 1 at t = 1 within float rounding. Time is not clamped here, so callers keep it in range. The
// Back curves leave the 0 to 1 range on the way.
constexpr float kOvershoot = 1.70158f;
constexpr float kHalfPi = 1.57079632679489662f;
constexpr float kPi = 3.14159265358979324f;

// Four parabolas of equal steepness. As k is d squared, the first reaches 1 at t = 1/d; the later
// ones dip to 0.75, 0.9375 and 0.984375 and meet at 1.
float OutBounce(float t) {
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return k * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

// OutBounce turned half a circle: t = 0.25 gives 1 - OutBounce(0.75), about 0.027.
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f)
                return 2.0f * t * t;
            float u = 1.0f - t;
            return 1.0f - 2.0f * u * u;
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f)
                return 4.0f * t * t * t;
            // Here u is negative and its cube keeps the sign, so t = 0.75 gives 1 - 0.0625,
            // mirroring 0.0625 at t = 0.25.
            float u = t - 1.0f;
            return 4.0f * u * u * u + 1.0f;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1.0f;
            // An even power loses the sign of u, hence the subtraction where the cubic adds.
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f)
                return 8.0f * t * t * t * t;
            float u = t - 1.0f;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InBack:
            // Negative until t passes about 0.63; at t = 0.5 it is roughly -0.088.
            return t * t * ((kOvershoot + 1.0f) * t - kOvershoot);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((kOvershoot + 1.0f) * u + kOvershoot) + 1.0f;
        }
        case Ease::InOutBack: {
            // The conventional in-out form widens the overshoot by 1.525 so each half dips as far.
            constexpr float s = kOvershoot * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f)
                return 0.5f * (u * u * ((s + 1.0f) * u - s));
            // Shifts the second half to -1..0; both halves give 0.5 where they meet.
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f)
                return 0.5f * InBounce(t * 2.0f);
            return 0.5f * OutBounce(t * 2.0f - 1.0f) + 0.5f;
    }
    // Reached only by a value outside the listed cases, which then runs linearly.
    return t;
}

}  // namespace engine
