// Unit quaternion rotations. Angles are in degrees; positive turns are clockwise seen from the
// axis' positive end (left-handed), and Euler (x, y, z) applies z, then x, then y about world axes.
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    /// Degrees; equals AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    /// Degrees, each component in [0, 360) give or take 0.0057 (values just below 360 come back as
    /// tiny negatives). x is in [0, 90] or [270, 360); at x = +-90 the whole turn about y goes to y.
    Vector3 eulerAngles() const;

    /// A zero axis gives the identity.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// +z along forward, +y as close to upwards as possible. Identity when |forward| <= 1e-5; the
    /// shortest turn from +z onto forward when forward is parallel to upwards or upwards is zero.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
    /// Shortest turn taking the direction of `from` onto that of `to`; identity if either is zero.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    /// t is clamped to [0, 1]; takes the shorter arc.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    /// Takes the shorter arc; t outside [0, 1] extrapolates along it.
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Normalised component-wise blend along the shorter arc; t is clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    /// Turns from `from` towards `to` by at most maxDegreesDelta; exact `to` once within reach.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    static Quaternion Inverse(Quaternion q);
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Degrees in [0, 180] between the two rotations; 0 when they compare equal.
    static float Angle(Quaternion a, Quaternion b);

    /// Identity when the length is below the smallest normal float.
    static Quaternion Normalize(Quaternion q);
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    /// a * b applies b first, then a.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend Vector3 operator*(Quaternion q, Vector3 v);
    /// Dot product above 1 - 1e-6; q and -q are therefore NOT equal, though they turn alike.
    friend constexpr bool operator==(Quaternion a, Quaternion b) { return Dot(a, b) > 1.0f - 1e-6f; }
};

}  // namespace engine
