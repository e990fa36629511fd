// Quadratic Bezier by repeated interpolation.
#include "presentation/CurveManager.h"

#include <algorithm>

using engine::Vector3;

// Blends a to b and b to c by t, then blends those two points by t again; Curve first limits t to
// 0..1.
Vector3 CurveManager::Curve(Vector3 a, Vector3 b, Vector3 c, float t) {
    return CurveUnclamped(a, b, c, std::clamp(t, 0.0f, 1.0f));
}

Vector3 CurveManager::CurveUnclamped(Vector3 a, Vector3 b, Vector3 c, float t) {
    return Vector3::LerpUnclamped(Vector3::LerpUnclamped(a, b, t), Vector3::LerpUnclamped(b, c, t), t);
}
