// Vector rules: normalise and equality thresholds, angles, projection and the helper operations.
#include <cmath>
#include <limits>
#include <ostream>
#include <unordered_set>

#include <gtest/gtest.h>

#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "tests/unit/engine/MathExpect.h"

namespace engine {
namespace {

using math_test::VectorNear;

// A zero expected vector marks an input that is too short to have a direction.
struct NormaliseCase {
    Vector3 input;
    Vector3 expected;
};
std::ostream& operator<<(std::ostream& out, const NormaliseCase& c) {
    return out << math_test::Describe(c.input);
}

class NormaliseThreshold : public ::testing::TestWithParam<NormaliseCase> {};

// The returning form and the in-place form must agree for each row. The copy is needed because the
// parameter is const and Normalize() changes its object.
TEST_P(NormaliseThreshold, GivesZeroAtOrBelow1em5) {
    const NormaliseCase& c = GetParam();
    EXPECT_TRUE(VectorNear(c.input.normalized(), c.expected));
    Vector3 inPlace = c.input;
    inPlace.Normalize();
    EXPECT_TRUE(VectorNear(inPlace, c.expected));
}

// Lengths 1e-6 and 2e-5 bracket the threshold: the first collapses to zero, the second is
// stretched to full unit length. The result therefore jumps from 0 to 1 at the limit, and callers
// have to expect a zero vector. The last row has length 5, giving -3/5 and 4/5.
INSTANTIATE_TEST_SUITE_P(ReferenceTable, NormaliseThreshold,
                         ::testing::Values(NormaliseCase{{1e-6f, 0, 0}, {0, 0, 0}},
                                           NormaliseCase{{2e-5f, 0, 0}, {1, 0, 0}},
                                           NormaliseCase{{0, 0, 0}, {0, 0, 0}},
                                           NormaliseCase{{0, -3, 4}, {0, -0.6f, 0.8f}}));

struct EqualityCase {
    Vector3 a;
    Vector3 b;
    bool equal;
};
std::ostream& operator<<(std::ostream& out, const EqualityCase& c) {
    return out << math_test::Describe(c.a) << " vs " << math_test::Describe(c.b);
}

class VectorEquality : public ::testing::TestWithParam<EqualityCase> {};

// Both operators are checked for each row so that != stays the exact opposite of ==, also when a
// component is NaN.
TEST_P(VectorEquality, IsWithin1em5) {
    const EqualityCase& c = GetParam();
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.a != c.b, !c.equal);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A gap of 9e-6 counts as equal and 1.1e-5 does not. In the last row both sides hold the same NaN
// and still differ, since any ordered comparison with NaN is false.
INSTANTIATE_TEST_SUITE_P(ReferenceTable, VectorEquality,
                         ::testing::Values(EqualityCase{{0, 0, 0}, {9e-6f, 0, 0}, true},
                                           EqualityCase{{0, 0, 0}, {1.1e-5f, 0, 0}, false},
                                           EqualityCase{{1, 2, 3}, {1, 2, 3}, true},
                                           EqualityCase{{kNaN, 0, 0}, {kNaN, 0, 0}, false}));

// Two vectors 9e-6 apart are equal to the operator but not to Equals. Tests that need the very
// same components use Equals for that reason.
TEST(VectorEquals, IsExactUnlikeOperatorEquals) {
    Vector3 a{0, 0, 0};
    Vector3 b{9e-6f, 0, 0};
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.Equals(b));
}

// The unsigned angle lies between 0 and 180 degrees; the signed one has the same size and takes
// its sign from the turn about +y.
struct AngleCase {
    Vector3 from;
    Vector3 to;
    float unsignedDegrees;
    float signedAboutUp;
};
std::ostream& operator<<(std::ostream& out, const AngleCase& c) {
    return out << math_test::Describe(c.from) << " to " << math_test::Describe(c.to);
}

class VectorAngles : public ::testing::TestWithParam<AngleCase> {};

// Lengths do not count: (0, 0, 2) to (3, 0, 3) is 45 degrees. Opposite vectors have a zero cross
// product and so no side to turn to, and the table settles that case as +180. A zero vector has no
// direction and gives 0 for both angles.
TEST_P(VectorAngles, AreDegreesSignedByAxis) {
    const AngleCase& c = GetParam();
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.unsignedDegrees, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::up()), c.signedAboutUp, 1e-4f);
}

// Left-handed: turning +z towards +x is a positive turn about +y.
INSTANTIATE_TEST_SUITE_P(Cases, VectorAngles,
                         ::testing::Values(AngleCase{{0, 0, 1}, {1, 0, 0}, 90, 90},
                                           AngleCase{{0, 0, 1}, {-1, 0, 0}, 90, -90},
                                           AngleCase{{0, 0, 2}, {3, 0, 3}, 45, 45},
                                           AngleCase{{1, 0, 0}, {-1, 0, 0}, 180, 180},
                                           AngleCase{{0, 0, 0}, {1, 0, 0}, 0, 0}));

// The normal needs no unit length: for (0, 5, 0) the dot is 10 and the squared length 25, so the
// projection is 10 / 25 * 5 = 2 along y. ProjectOnPlane keeps the remainder, (1, 0, 3). A zero
// normal gives zero instead of a division by zero.
TEST(VectorProject, OntoNearZeroNormalIsZero) {
    EXPECT_TRUE(VectorNear(Vector3::Project({1, 2, 3}, {0, 0, 0}), Vector3::zero()));
    EXPECT_TRUE(VectorNear(Vector3::Project({1, 2, 3}, {0, 5, 0}), {0, 2, 0}));
    EXPECT_TRUE(VectorNear(Vector3::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3}));
}

// (0, 3, 4) has length 5, so a limit of 2.5 halves it; a limit of 10 leaves it as it was and does
// not stretch it.
TEST(VectorClampMagnitude, RescalesOnlyLongerVectors) {
    EXPECT_TRUE(VectorNear(Vector3::ClampMagnitude({0, 3, 4}, 2.5f), {0, 1.5f, 2}));
    EXPECT_TRUE(VectorNear(Vector3::ClampMagnitude({0, 3, 4}, 10.0f), {0, 3, 4}));
}

TEST(VectorMoveTowards, StepsByTheDistanceThenLandsOnTarget) {
    EXPECT_TRUE(VectorNear(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4), {0, 0, 4}));
    // The remaining distance of 1 is below the step of 4, and the exact Equals demands the target
    // itself, not a sum that lands near it. Loops that wait for arrival can rely on that.
    EXPECT_TRUE(Vector3::MoveTowards({0, 0, 9}, {0, 0, 10}, 4).Equals({0, 0, 10}));
}

// At t = 1.5 the unclamped form goes half the distance beyond b, to (3, 6, 9), while the clamped
// one stops at b.
TEST(VectorLerp, ClampsTButUnclampedExtrapolates) {
    Vector3 a{0, 0, 0};
    Vector3 b{2, 4, 6};
    EXPECT_TRUE(VectorNear(Vector3::Lerp(a, b, 1.5f), b));
    EXPECT_TRUE(VectorNear(Vector3::Lerp(a, b, -1.0f), a));
    EXPECT_TRUE(VectorNear(Vector3::LerpUnclamped(a, b, 1.5f), {3, 6, 9}));
}

TEST(VectorCross, FollowsTheComponentFormula) {
    // With the standard formula, right x up = forward in these left-handed axes.
    EXPECT_TRUE(VectorNear(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward()));
    EXPECT_TRUE(VectorNear(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right()));
}

// Writing through v[2] and reading v.z shows that the index gives access to the member itself and
// not to a copy.
TEST(VectorIndex, ReadsAndWritesComponents) {
    Vector3 v{1, 2, 3};
    v[2] = 7;
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], 2.0f);
    EXPECT_EQ(v.z, 7.0f);
}

// In two dimensions there is no axis to pass: turning from +x to +y is positive. The extra
// parentheses around the conditions keep the commas inside the braces from being taken as
// separators between macro arguments.
TEST(Vector2Rules, ShareTheVector3Thresholds) {
    EXPECT_TRUE((Vector2{1e-6f, 0}.normalized().Equals(Vector2::zero())));
    EXPECT_TRUE((Vector2{0, 0} == Vector2{9e-6f, 0}));
    EXPECT_FALSE((Vector2{0, 0} == Vector2{1.1e-5f, 0}));
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle({0, 1}, {1, 0}), -90.0f, 1e-4f);
}

// The z component defaults to 0 when it is not given, and going back to two dimensions simply
// drops it.
TEST(VectorConversions, KeepOrDropZ) {
    EXPECT_TRUE(ToVector3(Vector2{1, 2}, 3).Equals({1, 2, 3}));
    EXPECT_TRUE(ToVector3(Vector2{1, 2}).Equals({1, 2, 0}));
    EXPECT_TRUE(ToVector2(Vector3{1, 2, 3}).Equals({1, 2}));
    EXPECT_TRUE(ToVector2(Vector2Int{-4, 5}).Equals({-4, 5}));
}

// The repeated {0, 0} leaves two entries, which takes a hash and an equality that both work on the
// values.
TEST(Vector2IntKeys, WorkInHashSetsAndCompareByValue) {
    std::unordered_set<Vector2Int> cells{{0, 0}, {1, 2}, {0, 0}};
    EXPECT_EQ(cells.size(), 2u);
    EXPECT_TRUE(cells.contains(Vector2Int{1, 2}));
    EXPECT_EQ(Vector2Int(1, 2) + Vector2Int(3, -1), Vector2Int(4, 1));
    EXPECT_NE(Vector2Int(1, 2) - Vector2Int(1, 2), Vector2Int::one());
    // Ordering looks at x before y: (0, 5) comes before (1, 0) although its y is larger.
    EXPECT_LT(Vector2Int(0, 5), Vector2Int(1, 0));
}

}  // namespace
}  // namespace engine
