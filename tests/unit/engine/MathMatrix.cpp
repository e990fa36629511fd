// 4x4 matrices: transform composition, the general inverse, and camera projections into clip space.
#include <ostream>

#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "tests/unit/engine/MathExpect.h"

namespace engine {
namespace {

using math_test::Describe;
using math_test::VectorNear;

::testing::AssertionResult IsIdentity(const Matrix4x4& m, float tolerance = 1e-5f) {
    // Stops at the first element that is off and reports its row and column.
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float expected = row == col ? 1.0f : 0.0f;
            // The negated <= makes a NaN element fail too.
            if (!(std::fabs(m(row, col) - expected) <= tolerance)) {
                return ::testing::AssertionFailure()
                       << "element (" << row << ", " << col << ") is " << m(row, col);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Tests a point after the divide by w against the OpenGL-style clip volume, where depth runs from
// -1 to 1 like x and y. The bounds are included, and a NaN component gives false.
bool InsideClipCube(Vector3 ndc) {
    return ndc.x >= -1 && ndc.x <= 1 && ndc.y >= -1 && ndc.y <= 1 && ndc.z >= -1 && ndc.z <= 1;
}

// The parts of one transform. No scale component may be 0, because the tests invert the resulting
// matrix.
struct TrsCase {
    Vector3 position;
    Vector3 eulerDegrees;
    Vector3 scale;
};
std::ostream& operator<<(std::ostream& out, const TrsCase& c) {
    return out << Describe(c.position) << " " << Describe(c.eulerDegrees) << " " << Describe(c.scale);
}

class MatrixTrs : public ::testing::TestWithParam<TrsCase> {};

TEST_P(MatrixTrs, TimesItsInverseIsIdentity) {
    const TrsCase& c = GetParam();
    Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.eulerDegrees), c.scale);
    // The product is checked in both orders, so the inverse has to hold from the left and from the
    // right.
    EXPECT_TRUE(IsIdentity(m * m.inverse()));
    EXPECT_TRUE(IsIdentity(m.inverse() * m));
}

TEST_P(MatrixTrs, ScalesThenRotatesThenMoves) {
    const TrsCase& c = GetParam();
    Quaternion rotation = Quaternion::Euler(c.eulerDegrees);
    Matrix4x4 m = Matrix4x4::TRS(c.position, rotation, c.scale);
    // Three different sizes and mixed signs, so that swapped axes or a lost sign would show.
    Vector3 p{0.5f, -1, 2};
    // Worked out with the quaternion and plain vector arithmetic, without any matrix, so it is an
    // independent reference.
    Vector3 expected = c.position + rotation * Vector3::Scale(c.scale, p);
    EXPECT_TRUE(VectorNear(m.MultiplyPoint3x4(p), expected, 1e-4f));
    // A transform's last row is 0, 0, 0, 1, so the divide by w changes nothing and both point
    // functions must agree.
    EXPECT_TRUE(VectorNear(m.MultiplyPoint(p), expected, 1e-4f));
    // A direction takes the rotation and scale but not the position.
    EXPECT_TRUE(VectorNear(m.MultiplyVector(p), rotation * Vector3::Scale(c.scale, p), 1e-4f));
    EXPECT_TRUE(VectorNear(m.inverse().MultiplyPoint3x4(expected), p, 1e-4f));
}

// The rows go from the identity to uneven scales. The last one mirrors x with a negative scale,
// which makes the determinant negative, and must still invert.
INSTANTIATE_TEST_SUITE_P(Poses, MatrixTrs,
                         ::testing::Values(TrsCase{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                                           TrsCase{{1, 2, 3}, {30, 45, 60}, {1, 1, 1}},
                                           TrsCase{{-4, 0.5f, 10}, {10, 200, 300}, {2, 0.5f, 3}},
                                           TrsCase{{0, -7, 0}, {90, 0, 0}, {-1, 1, 1}}));

TEST(MatrixInverse, InvertsAProjectionAndRefusesASingularMatrix) {
    // A perspective matrix has a last row other than 0, 0, 0, 1, so a shortcut that inverts just
    // rotation, scale and translation would fail here.
    Matrix4x4 projection = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
    EXPECT_TRUE(IsIdentity(projection * projection.inverse(), 1e-4f));
    // Scaling y by 0 flattens space, so no inverse exists. The agreed answer is a matrix of zeros,
    // which callers can recognise.
    Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(flat.determinant(), 0.0f);
    Matrix4x4 zero = flat.inverse();
    for (float element : zero.m) {
        EXPECT_EQ(element, 0.0f);
    }
}

TEST(MatrixTranspose, SwapsRowsAndColumns) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 2, 3});
    Matrix4x4 t = m.transpose();
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Exact comparison is right because a transpose moves elements without any arithmetic.
            EXPECT_EQ(t(row, col), m(col, row));
        }
    }
}

TEST(MatrixLayout, IsColumnMajorWithTranslationInTheLastColumn) {
    Matrix4x4 m = Matrix4x4::Translate({7, 8, 9});
    // An element sits at column * 4 + row, so the last column starts at 3 * 4 = 12.
    EXPECT_EQ(m.data()[12], 7.0f);
    EXPECT_EQ(m.data()[13], 8.0f);
    EXPECT_EQ(m.data()[14], 9.0f);
    EXPECT_EQ(m.data()[15], 1.0f);
}

// A projection together with the depths it was built from. nearZ and farZ must repeat the values
// passed to the matrix, since the tests take their sample points from them.
struct ProjectionCase {
    const char* name;
    Matrix4x4 projection;
    float nearZ;
    float farZ;
};
std::ostream& operator<<(std::ostream& out, const ProjectionCase& c) {
    return out << c.name;
}

class CameraProjection : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(CameraProjection, MapsNearToMinusOneAndFarToPlusOne) {
    const ProjectionCase& c = GetParam();
    // Visible depths are positive here: the camera looks along +z. MultiplyPoint includes the
    // divide by w that perspective needs.
    EXPECT_NEAR(c.projection.MultiplyPoint({0, 0, c.nearZ}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(c.projection.MultiplyPoint({0, 0, c.farZ}).z, 1.0f, 1e-4f);
}

TEST_P(CameraProjection, PutsAPointInFrontOfTheCameraInsideClipSpace) {
    const ProjectionCase& c = GetParam();
    // Halfway between the planes, at depth 50.15 for 0.3 and 100, and slightly off the axis so
    // that the signs of x and y can be checked.
    Vector3 inFront{0.5f, -0.25f, (c.nearZ + c.farZ) * 0.5f};
    Vector4 clip = c.projection * Vector4(inFront, 1.0f);
    // Checked before the divide, because a negative w would flip the signs and the divided point
    // alone would not show it.
    EXPECT_GT(clip.w, 0.0f);
    Vector3 ndc = c.projection.MultiplyPoint(inFront);
    EXPECT_TRUE(InsideClipCube(ndc)) << Describe(ndc);
    // Screen directions are kept: right stays right, down stays down.
    EXPECT_GT(ndc.x, 0.0f);
    EXPECT_LT(ndc.y, 0.0f);
}

TEST_P(CameraProjection, SeesThroughAPlacedCamera) {
    const ProjectionCase& c = GetParam();
    Vector3 cameraPosition{3, 8, -10};
    Vector3 target{0, 0, 5};
    Quaternion cameraRotation = Quaternion::LookRotation(target - cameraPosition);
    // The view matrix is the inverse of the camera's pose. The scale stays at one so that view
    // depth is still measured in world units.
    Matrix4x4 view = Matrix4x4::TRS(cameraPosition, cameraRotation, Vector3::one()).inverse();
    float distance = Vector3::Distance(cameraPosition, target);
    // The target is about 17.3 units away. It has to lie between the planes, or the clip cube
    // check below would fail for the wrong reason.
    ASSERT_GT(distance, c.nearZ);
    ASSERT_LT(distance, c.farZ);

    // The view is applied first and the projection second. The camera looks straight at the
    // target, so it must land in the middle of the screen.
    Vector3 ndc = (c.projection * view).MultiplyPoint(target);
    EXPECT_NEAR(ndc.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ndc.y, 0.0f, 1e-5f);
    EXPECT_TRUE(InsideClipCube(ndc)) << Describe(ndc);

    // One unit along the camera's own right axis, not the world's, which catches a mirrored view.
    Vector3 toTheCameraRight = target + cameraRotation * Vector3::right();
    EXPECT_GT((c.projection * view).MultiplyPoint(toTheCameraRight).x, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CameraProjection,
    ::testing::Values(ProjectionCase{"perspective", Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 100), 0.3f,
                                     100},
                      ProjectionCase{"ortho", Matrix4x4::Ortho(-8, 8, -4.5f, 4.5f, 0.3f, 100), 0.3f, 100}));

TEST(CameraPerspective, GivesPointsBehindTheCameraNegativeW) {
    Matrix4x4 projection = Matrix4x4::Perspective(60, 1, 0.3f, 100);
    // w carries the view depth, so a point at z = -5 gets a negative w and clipping can reject it.
    EXPECT_LT((projection * Vector4(0, 0, -5, 1)).w, 0.0f);
}

TEST(CameraPerspective, PutsTheFieldOfViewEdgeOnTheClipEdge) {
    // At view depth z the top of a 90-degree view is at y = z, and the side at aspect * z.
    Matrix4x4 projection = Matrix4x4::Perspective(90, 2, 0.3f, 100);
    // At depth 10 the top edge is at y = 10 and the side edge at 2 * 10 = 20, so this point must
    // land exactly in the corner.
    Vector3 corner = projection.MultiplyPoint({20, 10, 10});
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
