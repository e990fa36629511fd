// 4D float vector: homogeneous points for Matrix4x4 and packed shader parameters.
#pragma once

#include <cassert>

#include "engine/math/Vector3.h"

namespace engine {

// Carries four floats through component-wise arithmetic, treating w like the other components.
// Unlike the smaller vectors it has no length or normalising helpers, and it borrows its equality
// tolerance from Vector3. A default value has w = 0, so code that wants a point must set w itself.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // By the homogeneous convention, w = 1 makes v a point that translation moves and w = 0 a
    // direction that it leaves alone.
    constexpr Vector4(Vector3 v, float w) : x(v.x), y(v.y), z(v.z), w(w) {}

    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 one() { return {1, 1, 1, 1}; }

    // With asserts compiled out, an index outside 0 to 2 reads w.
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    // w is summed as well, so adding two points with w = 1 gives w = 2.
    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator*(Vector4 a, float k) { return {a.x * k, a.y * k, a.z * k, a.w * k}; }
    friend constexpr Vector4 operator*(float k, Vector4 a) { return {a.x * k, a.y * k, a.z * k, a.w * k}; }
    friend constexpr Vector4 operator/(Vector4 a, float k) { return {a.x / k, a.y / k, a.z / k, a.w / k}; }
    /// Within 1e-5 of each other, like Vector3.
    friend constexpr bool operator==(Vector4 a, Vector4 b) {
        Vector4 d = a - b;
        // The distance covers w too: (1, 2, 3, 0) and (1, 2, 3, 1) differ.
        return Dot(d, d) < Vector3::kEpsilon * Vector3::kEpsilon;
    }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
};

/// Drops w without dividing by it.
constexpr Vector3 ToVector3(Vector4 v) {
    // (2, 4, 6, 2) gives (2, 4, 6); after a perspective transform, divide by w before calling
    // this.
    return {v.x, v.y, v.z};
}

}  // namespace engine
