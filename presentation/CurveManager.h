// The quadratic curve the flying UI images follow.
#pragma once

#include "engine/math/Vector3.h"

struct CurveManager {
    /// The point at t (clamped to 0..1) of the curve from a with control point b to c.
    static engine::Vector3 Curve(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, float t);
    static engine::Vector3 CurveUnclamped(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, float t);
};
