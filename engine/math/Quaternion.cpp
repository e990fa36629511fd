// Quaternion construction, interpolation and Euler readback in the engine's left-handed frame.
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Readback keeps values within 1e-4 rad below 0 as they are (and pulls values that close to 360
// down), so a rotation that was set from 0 does not read back as 359.9999.
float MakePositiveDegrees(float degrees) {
    constexpr float kNegativeFlip = -1e-4f * Mathf::Rad2Deg;
    constexpr float kPositiveFlip = 360.0f + kNegativeFlip;
    if (degrees < kNegativeFlip) {
        return degrees + 360.0f;
    }
    if (degrees > kPositiveFlip) {
        return degrees - 360.0f;
    }
    return degrees;
}

Quaternion Negated(Quaternion q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

// Rotation whose columns are the images of +x, +y, +z; the axes must be orthonormal.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // Pick the largest of w, x, y, z to divide by, for precision.
    float trace = r.x + u.y + f.z;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        return {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    }
    if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        return {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    }
    if (u.y > f.z) {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        return {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    }
    float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
    return {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
}

}  // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    float hx = xDegrees * Mathf::Deg2Rad * 0.5f;
    float hy = yDegrees * Mathf::Deg2Rad * 0.5f;
    float hz = zDegrees * Mathf::Deg2Rad * 0.5f;
    float sx = std::sin(hx), cx = std::cos(hx);
    float sy = std::sin(hy), cy = std::cos(hy);
    float sz = std::sin(hz), cz = std::cos(hz);
    return {sx * cy * cz + cx * sy * sz, cx * sy * cz - sx * cy * sz, cx * cy * sz - sx * sy * cz,
            cx * cy * cz + sx * sy * sz};
}

Vector3 Quaternion::eulerAngles() const {
    // Double precision, so near-vertical rotations still decompose accurately.
    double qx = x, qy = y, qz = z, qw = w;
    double norm = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (norm < std::numeric_limits<float>::min()) {
        return Vector3::zero();
    }
    qx /= norm;
    qy /= norm;
    qz /= norm;
    qw /= norm;

    // Forward is (cos p sin yaw, -sin p, cos p cos yaw); roll shows in the y of right and up.
    double sinPitch = std::clamp(2.0 * (qw * qx - qy * qz), -1.0, 1.0);
    double forwardX = 2.0 * (qx * qz + qw * qy);
    double forwardZ = 1.0 - 2.0 * (qx * qx + qy * qy);
    double pitch = std::asin(sinPitch);
    double yaw;
    double roll;
    if (forwardX * forwardX + forwardZ * forwardZ < 1e-10) {
        // Looking straight up or down: yaw and roll turn about the same axis, so put it all in yaw
        // and read it from the right vector, which then lies in the horizontal plane.
        yaw = std::atan2(2.0 * (qw * qy - qx * qz), 1.0 - 2.0 * (qy * qy + qz * qz));
        roll = 0.0;
    } else {
        yaw = std::atan2(forwardX, forwardZ);
        roll = std::atan2(2.0 * (qx * qy + qw * qz), 1.0 - 2.0 * (qx * qx + qz * qz));
    }
    constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
    return {MakePositiveDegrees(static_cast<float>(pitch * kRad2Deg)),
            MakePositiveDegrees(static_cast<float>(yaw * kRad2Deg)),
            MakePositiveDegrees(static_cast<float>(roll * kRad2Deg))};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) {
        return identity();
    }
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) {
        return identity();
    }
    Vector3 right = Vector3::Cross(upwards.normalized(), f);
    float rightLength = right.magnitude();
    if (rightLength <= Vector3::kEpsilon) {
        return FromToRotation(Vector3::forward(), f);
    }
    right /= rightLength;
    return FromBasis(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) {
        return identity();
    }
    float cosine = Vector3::Dot(a, b);
    if (cosine < -1.0f + 1e-6f) {
        // Opposite: any axis perpendicular to `from` is a shortest turn; prefer one about world up.
        Vector3 axis = Vector3::Cross(Vector3::up(), a);
        if (axis.sqrMagnitude() < 1e-6f) {
            axis = Vector3::Cross(Vector3::right(), a);
        }
        return AngleAxis(180.0f, axis);
    }
    // The half-way quaternion: (a x b, 1 + a . b) normalised turns a onto b.
    Vector3 c = Vector3::Cross(a, b);
    return Normalize({c.x, c.y, c.z, 1.0f + cosine});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosine = Dot(a, b);
    if (cosine < 0.0f) {
        b = Negated(b);
        cosine = -cosine;
    }
    float wa;
    float wb;
    if (cosine > 0.9995f) {
        // Nearly the same rotation: sin(theta) is too small to divide by.
        wa = 1.0f - t;
        wb = t;
    } else {
        float theta = std::acos(Mathf::Min(cosine, 1.0f));
        float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f) {
        b = Negated(b);
    }
    float s = 1.0f - t;
    return Normalize({a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t, a.w * s + b.w * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Inverse(Quaternion q) {
    float sqrLength = Dot(q, q);
    if (sqrLength < std::numeric_limits<float>::min()) {
        return identity();
    }
    return {-q.x / sqrLength, -q.y / sqrLength, -q.z / sqrLength, q.w / sqrLength};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    if (a == b) {
        return 0.0f;
    }
    float cosine = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    return std::acos(cosine) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(Quaternion q) {
    float length = std::sqrt(Dot(q, q));
    if (length < std::numeric_limits<float>::min()) {
        return identity();
    }
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

Vector3 operator*(Quaternion q, Vector3 v) {
    // q v q^-1 for a unit q, expanded into its rotation matrix.
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

}  // namespace engine
