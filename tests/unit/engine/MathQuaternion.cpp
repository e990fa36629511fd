// Rotations: Euler order and direction, readback, look rotation, interpolation and equality.
#include <ostream>

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "tests/unit/engine/MathExpect.h"

namespace engine {
namespace {

using math_test::Describe;
using math_test::QuaternionNear;
using math_test::SameRotation;
using math_test::VectorNear;

// Each row pairs angles in degrees with the quaternion in x, y, z, w order and with the places
// where the rotation must send +z and +y. The two vectors tie the numbers to a direction of turn,
// so a sign or order slip in the vector product shows even when the four components match.
struct EulerCase {
    Vector3 degrees;
    Quaternion expected;
    Vector3 forward;
    Vector3 up;
};
// GoogleTest finds this by argument-dependent lookup and prints the parameter with it, so a
// failure names the angles instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const EulerCase& c) {
    return out << Describe(c.degrees);
}

class EulerToQuaternion : public ::testing::TestWithParam<EulerCase> {};

// For {90, 0, 0} the half angle is 45 degrees, so x = sin 45 = 0.707107 and w = cos 45 = 0.707107.
// That turn carries +z down to -y and +y forward to +z.
TEST_P(EulerToQuaternion, MatchesTableAndTurnsTheAxes) {
    const EulerCase& c = GetParam();
    Quaternion q = Quaternion::Euler(c.degrees);
    EXPECT_TRUE(QuaternionNear(q, c.expected));
    EXPECT_TRUE(VectorNear(q * Vector3::forward(), c.forward));
    EXPECT_TRUE(VectorNear(q * Vector3::up(), c.up));
}

// The product applies its right factor first, so the order Z, X, Y is written backwards as Y * X *
// Z. This test calls the three-float Euler and the one above calls the Vector3 form, so between
// them both overloads are held to the same convention.
TEST_P(EulerToQuaternion, AppliesZThenXThenYAboutWorldAxes) {
    Vector3 d = GetParam().degrees;
    Quaternion composed = Quaternion::AngleAxis(d.y, Vector3::up()) *
                          Quaternion::AngleAxis(d.x, Vector3::right()) *
                          Quaternion::AngleAxis(d.z, Vector3::forward());
    EXPECT_TRUE(QuaternionNear(Quaternion::Euler(d.x, d.y, d.z), composed));
}

// The first three rows turn about one axis each and cannot tell one order from another; the last
// row, with three different angles, can. There z leaves +z alone, x = 30 tips it to (0, -0.5,
// 0.866), and y = 45 swings that to (0.612, -0.5, 0.612).
INSTANTIATE_TEST_SUITE_P(
    ReferenceTable, EulerToQuaternion,
    ::testing::Values(EulerCase{{90, 0, 0}, {0.707107f, 0, 0, 0.707107f}, {0, -1, 0}, {0, 0, 1}},
                      EulerCase{{0, 90, 0}, {0, 0.707107f, 0, 0.707107f}, {1, 0, 0}, {0, 1, 0}},
                      EulerCase{{0, 0, 90}, {0, 0, 0.707107f, 0.707107f}, {0, 0, 1}, {-1, 0, 0}},
                      EulerCase{{30, 45, 60},
                                {0.391904f, 0.200562f, 0.360423f, 0.822363f},
                                {0.612372f, -0.5f, 0.612372f},
                                {-0.435596f, 0.433013f, 0.789149f}}));

struct TurnCase {
    Vector3 axis;
    Vector3 input;
    Vector3 expected;
};
std::ostream& operator<<(std::ostream& out, const TurnCase& c) {
    return out << "about " << Describe(c.axis) << ": " << Describe(c.input);
}

class QuarterTurn : public ::testing::TestWithParam<TurnCase> {};

// In these left-handed axes a positive turn about +y takes +z to +x, and one about +z takes +x to
// +y. Flipping the sign of the angle would fail the rows here.
TEST_P(QuarterTurn, IsClockwiseSeenFromTheAxisEnd) {
    const TurnCase& c = GetParam();
    EXPECT_TRUE(VectorNear(Quaternion::AngleAxis(90, c.axis) * c.input, c.expected));
}

// The last row repeats the first with an axis of length 3. AngleAxis has to scale the axis to unit
// length itself, or the result would not be a pure rotation.
INSTANTIATE_TEST_SUITE_P(LeftHanded, QuarterTurn,
                         ::testing::Values(TurnCase{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
                                           TurnCase{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                                           TurnCase{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                                           TurnCase{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
                                           TurnCase{{0, 3, 0}, {0, 0, 1}, {1, 0, 0}}));

TEST(QuaternionProduct, AppliesTheRightFactorFirst) {
    Quaternion yaw = Quaternion::AngleAxis(90, Vector3::up());
    Quaternion pitch = Quaternion::AngleAxis(90, Vector3::right());
    // Pitch first sends +z to -y, which yaw leaves alone; yaw first sends it to +x, which pitch leaves.
    EXPECT_TRUE(VectorNear((yaw * pitch) * Vector3::forward(), {0, -1, 0}));
    EXPECT_TRUE(VectorNear((pitch * yaw) * Vector3::forward(), {1, 0, 0}));
}

// What is set and what is read back may differ, because several angle triples name the same
// rotation and eulerAngles returns one chosen form.
struct ReadbackCase {
    Vector3 set;
    Vector3 readBack;
};
std::ostream& operator<<(std::ostream& out, const ReadbackCase& c) {
    return out << Describe(c.set);
}

class EulerReadback : public ::testing::TestWithParam<ReadbackCase> {};

// The first check pins the chosen form, in degrees, with a tolerance of 1e-3. The second rebuilds
// a quaternion from the angles read, which proves that a folded triple such as (60, 180, 180)
// still stands for the (120, 0, 0) that was set.
TEST_P(EulerReadback, ComesBackInZeroTo360AndIsTheSameRotation) {
    const ReadbackCase& c = GetParam();
    Quaternion q = Quaternion::Euler(c.set);
    Vector3 read = q.eulerAngles();
    EXPECT_TRUE(VectorNear(read, c.readBack, 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::Euler(read), q));
}

// When x is 90, y and z turn against each other, so {90, 50, 20} keeps only 50 - 20 = 30 in y.
// When x is -90 they add up, so {-90, 50, 20} reads as 50 + 20 = 70, with x shown as 270. Full
// turns vanish: y = 720 comes back as 0.
INSTANTIATE_TEST_SUITE_P(
    Angles, EulerReadback,
    ::testing::Values(ReadbackCase{{0, -90, 0}, {0, 270, 0}}, ReadbackCase{{0, 0, 0}, {0, 0, 0}},
                      ReadbackCase{{30, 45, 60}, {30, 45, 60}}, ReadbackCase{{-30, 0, 0}, {330, 0, 0}},
                      ReadbackCase{{10, 200, 300}, {10, 200, 300}}, ReadbackCase{{80, 10, 20}, {80, 10, 20}},
                      ReadbackCase{{0, 0, -45}, {0, 0, 315}}, ReadbackCase{{0, 720, 0}, {0, 0, 0}},
                      // Past the vertical, x folds back and the turn shows in y and z.
                      ReadbackCase{{120, 0, 0}, {60, 180, 180}},
                      // Straight down, y and z turn about the same axis: it all reads as y.
                      ReadbackCase{{90, 30, 0}, {90, 30, 0}}, ReadbackCase{{90, 50, 20}, {90, 30, 0}},
                      ReadbackCase{{-90, 50, 20}, {270, 70, 0}}));

// A y of -0.001 must stay near -0.001 and not jump to 359.999. The tolerance is a tenth of the
// value, so a result snapped to 0 fails as well. Callers therefore cannot assume that angles read
// back are strictly non-negative.
TEST(EulerReadbackNearZero, KeepsTinyNegativesRatherThanWrapping) {
    Vector3 read = Quaternion::Euler(0, -0.001f, 0).eulerAngles();
    EXPECT_NEAR(read.y, -0.001f, 1e-4f);
}

// The direction needs no unit length and may even be zero, and up is a hint that may be parallel
// to the direction or zero.
struct LookCase {
    Vector3 direction;
    Vector3 up;
    Quaternion expected;
};
std::ostream& operator<<(std::ostream& out, const LookCase& c) {
    return out << Describe(c.direction) << " up " << Describe(c.up);
}

class LookRotation : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookRotation, MatchesTable) {
    const LookCase& c = GetParam();
    EXPECT_TRUE(QuaternionNear(Quaternion::LookRotation(c.direction, c.up), c.expected));
}

// Direction (1, 0, 1) is a yaw of 45 degrees, so y = sin 22.5 = 0.382683 and w = cos 22.5 =
// 0.923880. Looking straight down gives no usable up, and the result is a plain quarter turn about
// x. A zero direction yields the identity, and (0, 0, -5) a half turn about y.
INSTANTIATE_TEST_SUITE_P(ReferenceTable, LookRotation,
                         ::testing::Values(LookCase{{1, 0, 1}, {0, 1, 0}, {0, 0.382683f, 0, 0.923880f}},
                                           LookCase{{0, -1, 0}, {0, 1, 0}, {0.707107f, 0, 0, 0.707107f}},
                                           LookCase{{0, 0, 0}, {0, 1, 0}, {0, 0, 0, 1}},
                                           // A zero up behaves like the parallel case.
                                           LookCase{{0, -1, 0}, {0, 0, 0}, {0.707107f, 0, 0, 0.707107f}},
                                           LookCase{{0, 0, -5}, {0, 1, 0}, {0, 1, 0, 0}}));

// Here direction and upwards are not perpendicular (their dot product is 0.4 - 1 = -0.6), so both
// cannot be met exactly. Forward wins and takes the direction exactly, while up only leans towards
// upwards.
TEST(LookRotationAxes, PutForwardOnDirectionAndUpTowardsUpwards) {
    Vector3 direction{2, -1, 0.5f};
    Vector3 upwards{0.2f, 1, 0};
    Quaternion q = Quaternion::LookRotation(direction, upwards);
    Vector3 f = q * Vector3::forward();
    Vector3 u = q * Vector3::up();
    Vector3 r = q * Vector3::right();
    EXPECT_TRUE(VectorNear(f, direction.normalized()));
    // The order of the cross product matters: up x forward gives right in these axes, and swapping
    // the operands would give left.
    EXPECT_TRUE(VectorNear(r, Vector3::Cross(upwards, f).normalized()));
    EXPECT_NEAR(Vector3::Dot(u, f), 0.0f, 1e-5f);
    EXPECT_GT(Vector3::Dot(u, upwards), 0.0f);
}

// Negating all four components leaves the turned vectors unchanged, as the last check shows, yet
// operator== tells the two apart. Code asking whether two orientations match needs a comparison
// that ignores the sign.
TEST(QuaternionEquality, TreatsMinusQAsDifferent) {
    Quaternion q = Quaternion::Euler(30, 45, 60);
    Quaternion minusQ{-q.x, -q.y, -q.z, -q.w};
    EXPECT_FALSE(q == minusQ);
    EXPECT_TRUE(q != minusQ);
    // Equality is tolerant: an input angle a hundred-thousandth of a degree away still compares
    // equal.
    EXPECT_TRUE(q == Quaternion::Euler(30, 45, 60.00001f));
    EXPECT_TRUE(VectorNear(q * Vector3::forward(), minusQ * Vector3::forward()));
}

TEST(QuaternionSlerp, TakesTheShorterArc) {
    // 270 degrees one way is 90 the other, so half way is -45 about y.
    Quaternion target = Quaternion::AngleAxis(270, Vector3::up());
    // The dot product is cos 135, about -0.707. This guards the premise: with a positive dot the
    // plain blend would already take the short way and the test would prove nothing.
    ASSERT_LT(Quaternion::Dot(Quaternion::identity(), target), 0.0f);
    Quaternion half = Quaternion::Slerp(Quaternion::identity(), target, 0.5f);
    EXPECT_TRUE(VectorNear(half * Vector3::forward(), {-0.707107f, 0, 0.707107f}));
}

// With b at 90 degrees, t = 2 stops at 90 in Slerp but reaches 180 in SlerpUnclamped, and t = -1
// stays at a.
TEST(QuaternionSlerp, ClampsTButUnclampedExtrapolates) {
    Quaternion a = Quaternion::identity();
    Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1.0f), a));
    // The angle grows evenly with t, so a quarter of the way is 22.5 degrees. Blending the
    // components and normalising would give about 21.6.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::up())));
    EXPECT_TRUE(
        SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::AngleAxis(180, Vector3::up())));
}

// The raw blend at one half is (0, 0.353553, 0, 0.853553), whose squared length is 0.853553. Only
// after normalising does the dot with itself become 1 and the rotation an exact 45 degrees.
TEST(QuaternionLerp, IsNormalisedAndClamped) {
    Quaternion a = Quaternion::identity();
    Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
    Quaternion half = Quaternion::Lerp(a, b, 0.5f);
    EXPECT_NEAR(Quaternion::Dot(half, half), 1.0f, 1e-5f);
    EXPECT_TRUE(SameRotation(half, Quaternion::AngleAxis(45, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 3.0f), b));
}

// The third argument is the largest step in degrees. A step of 30 covers a third of the 90-degree
// gap, while 120 exceeds the gap and must end on the target, not beyond it.
TEST(QuaternionRotateTowards, StepsByDegreesThenLandsOnTarget) {
    Quaternion from = Quaternion::identity();
    Quaternion to = Quaternion::AngleAxis(90, Vector3::right());
    Quaternion step = Quaternion::RotateTowards(from, to, 30);
    EXPECT_NEAR(Quaternion::Angle(from, step), 30.0f, 1e-3f);
    EXPECT_TRUE(SameRotation(step, Quaternion::AngleAxis(30, Vector3::right())));
    EXPECT_TRUE(QuaternionNear(Quaternion::RotateTowards(from, to, 120), to));
}

TEST(QuaternionAngle, IsZeroForEqualAndIgnoresSign) {
    Quaternion q = Quaternion::AngleAxis(60, Vector3::forward());
    // This is compared exactly on purpose. A dot product that rounds to 1e-7 below 1 would become
    // about 0.05 degrees through the arc cosine, so Angle has to return a true zero for equal
    // inputs.
    EXPECT_EQ(Quaternion::Angle(q, q), 0.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), 60.0f, 1e-3f);
    Quaternion minusQ{-q.x, -q.y, -q.z, -q.w};
    // The dot with the negated quaternion is -cos 30. Taken with its sign that would read as 300
    // degrees; by magnitude it is 60.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), minusQ), 60.0f, 1e-3f);
}

struct FromToCase {
    Vector3 from;
    Vector3 to;
};
std::ostream& operator<<(std::ostream& out, const FromToCase& c) {
    return out << Describe(c.from) << " to " << Describe(c.to);
}

class FromToRotation : public ::testing::TestWithParam<FromToCase> {};

// Many rotations take one direction onto another, differing by a twist about the target. Requiring
// the turn to be no larger than the angle between the vectors leaves only the shortest one. Both
// inputs are normalised before the comparison because a rotation keeps length and the rows do not
// have matching lengths.
TEST_P(FromToRotation, TakesFromOntoToByTheShortestTurn) {
    const FromToCase& c = GetParam();
    Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    EXPECT_TRUE(VectorNear(q * c.from.normalized(), c.to.normalized()));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to), 1e-2f);
}

// The last two rows are opposite vectors, whose cross product is zero and gives no axis. Every
// perpendicular axis is then equally short, so the test asks only for the right end direction and
// a turn of 180 degrees.
INSTANTIATE_TEST_SUITE_P(
    Cases, FromToRotation,
    ::testing::Values(FromToCase{{0, 0, 1}, {1, 0, 0}}, FromToCase{{0, 0, 2}, {0, -3, 0}},
                      FromToCase{{1, 2, 3}, {-2, 0.5f, 1}}, FromToCase{{1, 0, 0}, {1, 0, 0}},
                      FromToCase{{0, 0, 1}, {0, 0, -1}}, FromToCase{{0, 1, 0}, {0, -1, 0}}));

TEST(QuaternionInverse, UndoesTheRotation) {
    Quaternion q = Quaternion::Euler(10, 200, 300);
    EXPECT_TRUE(SameRotation(Quaternion::Inverse(q) * q, Quaternion::identity()));
    Vector3 v{1, -2, 3};
    EXPECT_TRUE(VectorNear(Quaternion::Inverse(q) * (q * v), v, 1e-5f));
}

// A zero quaternion has no length to divide by and falls back to the identity. Otherwise each
// component is divided by the length: (0, 3, 0, 4) has length 5 and becomes (0, 0.6, 0, 0.8).
// normalized() returns a result, while Normalize() changes the object itself.
TEST(QuaternionNormalize, ScalesToUnitLengthOrGivesIdentityWhenTiny) {
    EXPECT_TRUE(QuaternionNear(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity()));
    EXPECT_TRUE(QuaternionNear(Quaternion(0, 0, 0, 2).normalized(), Quaternion::identity()));
    Quaternion q{0, 3, 0, 4};
    q.Normalize();
    EXPECT_TRUE(QuaternionNear(q, {0, 0.6f, 0, 0.8f}));
}

}  // namespace
}  // namespace engine
