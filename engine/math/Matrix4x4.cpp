// Matrix products, transform and camera constructors, and the general inverse.
#include "engine/math/Matrix4x4.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 r;
    r(0, 0) = r(1, 1) = r(2, 2) = r(3, 3) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 offset) {
    return TRS(offset, Quaternion::identity(), Vector3::one());
}

Matrix4x4 Matrix4x4::Rotate(Quaternion rotation) {
    return TRS(Vector3::zero(), rotation, Vector3::one());
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
    return TRS(Vector3::zero(), Quaternion::identity(), scale);
}

// Builds the product directly: each of the first three columns is where a unit axis lands after
// rotation, stretched by that axis's scale, and the last column is the position. Scaling after the
// rotation equals scaling first because rotation is linear. The quaternion must be of unit length,
// since its product with a vector assumes that.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 r;
    r.SetColumn(0, Vector4(rotation * Vector3::right() * scale.x, 0.0f));
    r.SetColumn(1, Vector4(rotation * Vector3::up() * scale.y, 0.0f));
    r.SetColumn(2, Vector4(rotation * Vector3::forward() * scale.z, 0.0f));
    r.SetColumn(3, Vector4(position, 1.0f));
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    // Cotangent of half the vertical angle: 90 degrees gives 1, so at depth z the top edge of the
    // view is at y = z.
    float focal = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    float depth = farZ - nearZ;
    Matrix4x4 r;
    // Dividing by aspect widens the horizontal view: with focal 1 and aspect 2, x = 2 at z = 1
    // lands on clip edge 1.
    r(0, 0) = focal / aspect;
    r(1, 1) = focal;
    // These two terms send nearZ to -1 and farZ to 1 after the divide by w. With nearZ 1 and farZ
    // 3 they are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1. The planes must
    // differ, or depth is 0.
    r(2, 2) = (farZ + nearZ) / depth;
    r(2, 3) = -2.0f * farZ * nearZ / depth;
    // +z looks into the screen, so clip w is +z itself (no flip as in a right-handed view).
    r(3, 2) = 1.0f;
    return r;
}

// Each axis gets a scale of 2 / extent and an offset that moves the middle of its range to 0. For
// left 0 and right 800 these are 0.0025 and -1, so x = 0 maps to -1 and x = 800 to 1. Opposite
// bounds must differ, as each extent is a divisor.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearZ, float farZ) {
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (farZ - nearZ);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
    r(3, 3) = 1.0f;
    return r;
}

void Matrix4x4::SetColumn(int col, Vector4 v) {
    m[col * 4] = v.x;
    m[col * 4 + 1] = v.y;
    m[col * 4 + 2] = v.z;
    m[col * 4 + 3] = v.w;
}

// The result applies b first, then a, to a column vector. It is gathered in a separate matrix, so
// assigning it back to either operand is fine.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a(row, k) * b(k, col);
            }
            r(row, col) = sum;
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

// w is not tested before the divide, so the point must not map to w = 0; under Perspective that is
// the plane z = 0 through the camera.
Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const {
    Vector4 clip = *this * Vector4(point, 1.0f);
    return ToVector3(clip) / clip.w;
}

// Agrees with MultiplyPoint when the bottom row is (0, 0, 0, 1), as in matrices from TRS; a
// Perspective matrix needs the divide.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 point) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * point.x + a(0, 1) * point.y + a(0, 2) * point.z + a(0, 3),
            a(1, 0) * point.x + a(1, 1) * point.y + a(1, 2) * point.z + a(1, 3),
            a(2, 0) * point.x + a(2, 1) * point.y + a(2, 2) * point.z + a(2, 3)};
}

// Scale still applies, so a unit direction may come back with another length.
Vector3 Matrix4x4::MultiplyVector(Vector3 vector) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * vector.x + a(0, 1) * vector.y + a(0, 2) * vector.z,
            a(1, 0) * vector.x + a(1, 1) * vector.y + a(1, 2) * vector.z,
            a(2, 0) * vector.x + a(2, 1) * vector.y + a(2, 2) * vector.z};
}

namespace {

// 2x2 minors of the top two rows (s) and of the bottom two rows (c); the determinant and every
// cofactor are sums of their products (Laplace expansion along row pairs).
struct Minors {
    // Both arrays take column pairs in the order 01, 02, 03, 12, 13, 23, so s[i] and c[5 - i]
    // cover complementary columns. DeterminantFrom and inverse depend on this order.
    float s[6];
    float c[6];
};

Minors ComputeMinors(const Matrix4x4& a) {
    Minors n;
    n.s[0] = a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
    n.s[1] = a(0, 0) * a(1, 2) - a(0, 2) * a(1, 0);
    n.s[2] = a(0, 0) * a(1, 3) - a(0, 3) * a(1, 0);
    n.s[3] = a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1);
    n.s[4] = a(0, 1) * a(1, 3) - a(0, 3) * a(1, 1);
    n.s[5] = a(0, 2) * a(1, 3) - a(0, 3) * a(1, 2);
    n.c[0] = a(2, 0) * a(3, 1) - a(2, 1) * a(3, 0);
    n.c[1] = a(2, 0) * a(3, 2) - a(2, 2) * a(3, 0);
    n.c[2] = a(2, 0) * a(3, 3) - a(2, 3) * a(3, 0);
    n.c[3] = a(2, 1) * a(3, 2) - a(2, 2) * a(3, 1);
    n.c[4] = a(2, 1) * a(3, 3) - a(2, 3) * a(3, 1);
    n.c[5] = a(2, 2) * a(3, 3) - a(2, 3) * a(3, 2);
    return n;
}

// Pairs each top minor with the bottom minor of the other two columns; the sign is that of the
// column permutation. A diagonal of 2, 4, 5, 1 has s[0] = 8 and c[5] = 5, the rest 0, giving 40.
float DeterminantFrom(const Minors& n) {
    return n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] +
           n.s[5] * n.c[0];
}

}  // namespace

float Matrix4x4::determinant() const {
    return DeterminantFrom(ComputeMinors(*this));
}

Matrix4x4 Matrix4x4::inverse() const {
    const Matrix4x4& a = *this;
    Minors n = ComputeMinors(a);
    float det = DeterminantFrom(n);
    // Must precede the reciprocal below. The comparison with 0 is exact, so a nearly singular
    // matrix is still inverted, with very large elements.
    if (det == 0.0f || !std::isfinite(det)) {
        return Matrix4x4{};
    }
    const float* s = n.s;
    const float* c = n.c;
    float k = 1.0f / det;
    Matrix4x4 r;
    // Each element is the cofactor of the transposed position divided by the determinant. The
    // first two columns combine the c minors with the top rows, the last two the s minors with the
    // bottom rows. For the diagonal 2, 4, 5, 1, r(0, 0) is 4 * 5 / 40 = 0.5.
    r(0, 0) = (a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3]) * k;
    r(0, 1) = (-a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3]) * k;
    r(0, 2) = (a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3]) * k;
    r(0, 3) = (-a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]) * k;
    r(1, 0) = (-a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1]) * k;
    r(1, 1) = (a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1]) * k;
    r(1, 2) = (-a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1]) * k;
    r(1, 3) = (a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]) * k;
    r(2, 0) = (a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0]) * k;
    r(2, 1) = (-a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0]) * k;
    r(2, 2) = (a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0]) * k;
    r(2, 3) = (-a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]) * k;
    r(3, 0) = (-a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0]) * k;
    r(3, 1) = (a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0]) * k;
    r(3, 2) = (-a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0]) * k;
    r(3, 3) = (a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]) * k;
    return r;
}

// For a pure rotation this equals the inverse, without a determinant.
Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            r(col, row) = (*this)(row, col);
        }
    }
    return r;
}

}  // namespace engine
