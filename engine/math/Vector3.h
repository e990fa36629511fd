// 3D float vector in the engine's left-handed frame: +x right, +y up, +z forward.
#pragma once

#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

// Does component-wise arithmetic on three floats and layers lengths, angles, projections and
// reflection on Dot, Cross and sqrMagnitude(). Static helpers take their operands by value and
// return new vectors; only the compound assignments and Normalize() modify the object, besides
// writes through the non-const index. Near-zero input is caught before the divisions in
// normalized(), Angle() and Project(), which return zero instead of NaN. Free functions at the end
// convert to and from the 2D type.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    /// Distance under which two vectors compare equal, and length below which normalising gives zero.
    static constexpr float kEpsilon = 1e-5f;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    // With asserts compiled out, an index other than 0 or 1 reads z.
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    // Returns a reference, which lets code choose an axis at run time and write to it, as
    // CapsuleCollider does for its local axis.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float k) {
        x *= k;
        y *= k;
        z *= k;
        return *this;
    }
    // k must not be zero; nothing here checks it.
    constexpr Vector3& operator/=(float k) {
        x /= k;
        y /= k;
        z /= k;
        return *this;
    }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
    friend constexpr Vector3 operator*(float k, Vector3 a) { return {a.x * k, a.y * k, a.z * k}; }
    friend constexpr Vector3 operator/(Vector3 a, float k) { return {a.x / k, a.y / k, a.z / k}; }
    /// Within kEpsilon of each other; NaN is never equal. Equals() is the exact test.
    friend constexpr bool operator==(Vector3 a, Vector3 b) {
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        float dz = a.z - b.z;
        // The squared distance is held against the squared tolerance. An infinite component never
        // matches itself, since infinity minus infinity is NaN; Equals() does accept that case.
        return dx * dx + dy * dy + dz * dz < kEpsilon * kEpsilon;
    }
    constexpr bool Equals(Vector3 o) const { return x == o.x && y == o.y && z == o.z; }

    // Cheaper than magnitude() for comparisons, provided the other side is squared too.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// Zero when the length is at most kEpsilon.
    Vector3 normalized() const {
        float mag = magnitude();
        // The strict test sends zero, tiny and NaN lengths to zero(), so callers can detect an
        // unusable direction by checking for a zero result.
        return mag > kEpsilon ? *this / mag : zero();
    }
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        // Operand order matters, as swapping them flips the sign: right x up gives (0, 0, 1),
        // forward. Parallel inputs give zero.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    // t outside [0, 1] extrapolates: from 0 to 10 on an axis, t = 1.5 gives 15.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    /// t is clamped to [0, 1].
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        Vector3 toTarget = target - current;
        float sqrDist = toTarget.sqrMagnitude();
        // Returning target itself means the move ends exactly there, without rounding drift or
        // overshoot. The sign test keeps a negative step from passing as a reach once it is
        // squared.
        if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        // Not reached when sqrDist is zero, so the division holds. A negative step backs away
        // along the same line.
        return current + toTarget / std::sqrt(sqrDist) * maxDistanceDelta;
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    /// Unsigned, in degrees [0, 180]; 0 when either vector is (near) zero.
    static float Angle(Vector3 from, Vector3 to) {
        float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) {
            return 0.0f;
        }
        // Clamped because rounding can leave the cosine slightly outside the domain of acos.
        float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(cosine) * Mathf::Rad2Deg;
    }
    /// Angle() signed by which side of `axis` the turn from `from` to `to` lies; +0 counts as positive.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        // The axis only picks the sign; the angle is the full one between the vectors, not one
        // projected onto the plane across the axis. From forward to right about up, the cross
        // product is (0, 1, 0), its dot with up is 1, and the result is +90.
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float sqrMag = v.sqrMagnitude();
        // Squares decide whether to shorten: (0, 3, 4) with a limit of 2 has 25 > 4 and becomes
        // (0, 1.2, 1.6).
        if (sqrMag > maxLength * maxLength) {
            return v / std::sqrt(sqrMag) * maxLength;
        }
        return v;
    }
    /// Zero when onNormal is (near) zero.
    static constexpr Vector3 Project(Vector3 v, Vector3 onNormal) {
        float sqrMag = Dot(onNormal, onNormal);
        if (sqrMag < Mathf::Epsilon) {
            return zero();
        }
        // Dividing by the squared length means onNormal need not be unit: (3, 4, 0) onto (2, 0, 0)
        // gives 6 / 4 = 1.5, then (3, 0, 0).
        return onNormal * (Dot(v, onNormal) / sqrMag);
    }
    static constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
        // Removes the part along the normal, so (3, 4, 0) on the plane facing up leaves (3, 0, 0).
        // With a near-zero normal Project() returns zero and v comes back unchanged.
        return v - Project(v, planeNormal);
    }
    /// Mirrors `direction` off a plane with the given unit normal.
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal) {
        // Subtracting the normal part once lands on the plane, twice mirrors it: (1, -1, 0) off an
        // up normal gives (1, 1, 0). Flipping the normal changes nothing, but a non-unit one
        // scales the correction by its squared length.
        return direction - 2.0f * Dot(normal, direction) * normal;
    }
    // Taken per component, so with Max() it yields the two corners of the box around a and b.
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
};

constexpr Vector3 ToVector3(Vector2 v, float z = 0.0f) {
    return {v.x, v.y, z};
}
/// Drops z.
constexpr Vector2 ToVector2(Vector3 v) {
    return {v.x, v.y};
}

}  // namespace engine
