// 2D float vector for screen points, UI sizes and anchors; same conventions as Vector3.
#pragma once

#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2Int.h"

namespace engine {

// Does component-wise arithmetic on a pair of floats and builds the geometric helpers on top of
// it. Lengths, normalising, distance and angles go through sqrMagnitude(), and code that only
// needs a comparison stays with squares to avoid a root. The binary operators and static helpers
// return new values, while the compound assignments and Normalize() change the object in place.
// Because == has a tolerance it is not transitive, so it does not suit hashing or sorted keys.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    /// Distance under which two vectors compare equal, and length below which normalising gives zero.
    static constexpr float kEpsilon = 1e-5f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 right() { return {1, 0}; }
    static constexpr Vector2 left() { return {-1, 0}; }

    // With asserts compiled out, an index other than 0 reads y.
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    // Returns a reference into this vector, so v[1] = 3 writes y; the reference must not outlive
    // the vector.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float k) {
        x *= k;
        y *= k;
        return *this;
    }
    // k must not be zero; there is no check here, and normalized() tests the length before it
    // divides.
    constexpr Vector2& operator/=(float k) {
        x /= k;
        y /= k;
        return *this;
    }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float k) { return {a.x * k, a.y * k}; }
    friend constexpr Vector2 operator*(float k, Vector2 a) { return {a.x * k, a.y * k}; }
    friend constexpr Vector2 operator/(Vector2 a, float k) { return {a.x / k, a.y / k}; }
    /// Within kEpsilon of each other; NaN is never equal. Equals() is the exact test.
    friend constexpr bool operator==(Vector2 a, Vector2 b) {
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        // Squares are compared to save a root. (0, 0) and (0.000006, 0.000006) give 7.2e-11, below
        // 1e-10, so they are equal.
        return dx * dx + dy * dy < kEpsilon * kEpsilon;
    }
    constexpr bool Equals(Vector2 o) const { return x == o.x && y == o.y; }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// Zero when the length is at most kEpsilon.
    Vector2 normalized() const {
        float mag = magnitude();
        // Dividing a tiny vector would blow rounding noise up to full length. A NaN length fails
        // the comparison too and gives zero, while (3, 4) has length 5 and gives (0.6, 0.8).
        return mag > kEpsilon ? *this / mag : zero();
    }
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    /// t is clamped to [0, 1].
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        Vector2 toTarget = target - current;
        float sqrDist = toTarget.sqrMagnitude();
        // The zero test keeps the division below valid. The sign of the step is tested apart
        // because squaring loses it: a step of -2 with the target 1 away would otherwise count as
        // arrived (1 <= 4).
        if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        // Unit direction times step: from (0, 0) towards (3, 4) by 2 gives (1.2, 1.6). A negative
        // step moves away from the target.
        return current + toTarget / std::sqrt(sqrDist) * maxDistanceDelta;
    }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    /// Unsigned, in degrees [0, 180]; 0 when either vector is (near) zero.
    static float Angle(Vector2 from, Vector2 to) {
        // The product of both lengths, taken with one root instead of two.
        float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) {
            return 0.0f;
        }
        // Rounding can push the quotient just past 1 for parallel vectors, where acos would return
        // NaN.
        float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(cosine) * Mathf::Rad2Deg;
    }
    /// Degrees, positive when turning counter-clockwise from `from` to `to` (x right, y up).
    static float SignedAngle(Vector2 from, Vector2 to) {
        // The sign comes from the 2D cross product: (1, 0) to (0, 1) gives 1 * 1 - 0 * 0 = 1,
        // hence +90.
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float sqrMag = v.sqrMagnitude();
        // The root is only taken when the vector has to be shortened; otherwise v comes back bit
        // for bit.
        if (sqrMag > maxLength * maxLength) {
            return v / std::sqrt(sqrMag) * maxLength;
        }
        return v;
    }
    // Works per component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    /// The vector turned 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
};

// Floats hold integers exactly only up to 2^24, so 16777217 becomes 16777216.
constexpr Vector2 ToVector2(Vector2Int v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

}  // namespace engine
