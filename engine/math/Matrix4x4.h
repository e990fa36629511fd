// Column-major 4x4 float matrix for transforms and cameras. Clip space is OpenGL's ([-1, 1] on all
// three axes, w = view z): view space is the camera's own left-handed frame, looking along +z.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    /// Element (row, col) is m[col * 4 + row], the layout glUniformMatrix4fv expects untransposed.
    float m[16] = {};

    /// The zero matrix.
    constexpr Matrix4x4() = default;

    static Matrix4x4 identity();
    static Matrix4x4 Translate(Vector3 offset);
    static Matrix4x4 Rotate(Quaternion rotation);
    static Matrix4x4 Scale(Vector3 scale);
    /// Translation * rotation * scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    /// View z in [nearZ, farZ] maps to clip z/w in [-1, 1]; points in front of the camera have w > 0.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    /// View x in [left, right], y in [bottom, top] and z in [nearZ, farZ] map to [-1, 1] each; w = 1.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);

    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    Vector4 GetColumn(int col) const { return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]}; }
    Vector4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
    void SetColumn(int col, Vector4 v);
    const float* data() const { return m; }

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& a, Vector4 v);

    /// Full transform with the divide by w.
    Vector3 MultiplyPoint(Vector3 point) const;
    /// Affine transform: ignores the bottom row, no divide.
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    /// Upper-left 3x3 only: directions ignore translation.
    Vector3 MultiplyVector(Vector3 vector) const;

    float determinant() const;
    /// The zero matrix when this one is singular (determinant exactly 0 or not finite).
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
};

}  // namespace engine
