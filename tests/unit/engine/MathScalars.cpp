// Scalar helpers: rounding of halves to even, angle wrapping, clamps and tolerant comparison.
#include <limits>
#include <ostream>
#include <type_traits>

#include <gtest/gtest.h>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// One expected integer serves both the integer and the float form of the rounding, so the two
// cannot drift apart.
struct RoundCase {
    float input;
    int expected;
};
std::ostream& operator<<(std::ostream& out, const RoundCase& c) {
    return out << c.input;
}

class RoundToIntHalvesToEven : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToIntHalvesToEven, MatchesTable) {
    const RoundCase& c = GetParam();
    EXPECT_EQ(Mathf::RoundToInt(c.input), c.expected);
    // The comparison uses ==, under which -0.0f equals 0.0f, so the sign of the zero that comes
    // from -0.5 is left open.
    EXPECT_EQ(Mathf::Round(c.input), static_cast<float>(c.expected));
}

// Values ending in .5 are exact in binary, so these rows are true ties. 10.5 goes down to 10 and
// 11.5 up to 12, whereas rounding halves away from zero would turn 10.5 into 11. The .7 rows show
// that other values go to the nearest integer.
INSTANTIATE_TEST_SUITE_P(ReferenceTable, RoundToIntHalvesToEven,
                         ::testing::Values(RoundCase{0.5f, 0}, RoundCase{1.5f, 2}, RoundCase{2.5f, 2},
                                           RoundCase{-0.5f, 0}, RoundCase{-1.5f, -2}, RoundCase{-2.5f, -2},
                                           RoundCase{10.5f, 10}, RoundCase{11.5f, 12}, RoundCase{10.7f, 11},
                                           RoundCase{-10.7f, -11}, RoundCase{-10.5f, -10},
                                           RoundCase{-11.5f, -12}));

// A plain cast to int cuts towards zero and would turn -0.5 into 0, which is right for the ceiling
// but wrong for the floor.
TEST(FloorAndCeilToInt, GoTowardsTheirSideForNegatives) {
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.99f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.01f), 3);
}

// The actual value is computed while the parameter table is built, before any test body runs. To
// step into a helper, set the breakpoint before the tests start.
struct ScalarCase {
    const char* what;
    float actual;
    float expected;
};
std::ostream& operator<<(std::ostream& out, const ScalarCase& c) {
    return out << c.what;
}

class ScalarHelpers : public ::testing::TestWithParam<ScalarCase> {};

TEST_P(ScalarHelpers, MatchTable) {
    EXPECT_NEAR(GetParam().actual, GetParam().expected, 1e-5f);
}

// Repeat(-1, 3) adds one length to give 2. PingPong with length 3 has a period of 6, so 4 folds
// back to 6 - 4 = 2 and 7 starts again at 1. DeltaAngle(10, 350) is 340 - 360 = -20. LerpAngle
// adds half of a 20-degree gap to 350 and leaves 360 unwrapped, while MoveTowardsAngle returns the
// target 10 as given once it is within reach. SmoothStep(0.25) is 0.0625 * (3 - 0.5) = 0.15625.
INSTANTIATE_TEST_SUITE_P(
    Rules, ScalarHelpers,
    ::testing::Values(
        ScalarCase{"Sign(0) is +1", Mathf::Sign(0.0f), 1.0f},
        ScalarCase{"Sign(-0.1)", Mathf::Sign(-0.1f), -1.0f},
        ScalarCase{"Lerp clamps t above 1", Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f},
        ScalarCase{"Lerp clamps t below 0", Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f},
        ScalarCase{"LerpUnclamped extrapolates", Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f},
        ScalarCase{"InverseLerp of an empty range", Mathf::InverseLerp(3.0f, 3.0f, 7.0f), 0.0f},
        ScalarCase{"InverseLerp clamps", Mathf::InverseLerp(0.0f, 2.0f, 3.0f), 1.0f},
        ScalarCase{"Repeat wraps negatives up", Mathf::Repeat(-1.0f, 3.0f), 2.0f},
        ScalarCase{"Repeat wraps past the length", Mathf::Repeat(7.5f, 3.0f), 1.5f},
        ScalarCase{"PingPong comes back", Mathf::PingPong(4.0f, 3.0f), 2.0f},
        ScalarCase{"PingPong goes out again", Mathf::PingPong(7.0f, 3.0f), 1.0f},
        ScalarCase{"DeltaAngle across 0", Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
        ScalarCase{"DeltaAngle of a half turn is +180", Mathf::DeltaAngle(0.0f, 180.0f), 180.0f},
        ScalarCase{"DeltaAngle of -180 is +180", Mathf::DeltaAngle(180.0f, 0.0f), 180.0f},
        ScalarCase{"LerpAngle takes the short way", Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
        ScalarCase{"LerpAngle clamps t", Mathf::LerpAngle(0.0f, 90.0f, 2.0f), 90.0f},
        ScalarCase{"MoveTowardsAngle across 0", Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f},
        ScalarCase{"MoveTowardsAngle lands on target", Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f},
        ScalarCase{"MoveTowards steps", Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f},
        ScalarCase{"MoveTowards steps down", Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f},
        ScalarCase{"MoveTowards reaches", Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f},
        ScalarCase{"SmoothStep midpoint", Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f},
        ScalarCase{"SmoothStep quarter", Mathf::SmoothStep(0.25f), 0.15625f},
        ScalarCase{"SmoothStep clamps", Mathf::SmoothStep(0.0f, 10.0f, 1.5f), 10.0f},
        ScalarCase{"Clamp of a float by int bounds", Mathf::Clamp(1.5f, 0, 1), 1.0f},
        ScalarCase{"Clamp01 below", Mathf::Clamp01(-0.5f), 0.0f}));

// The type is checked at compile time, so a Clamp that turned ints into floats would stop the
// build. The table above covers the mixed case, where 1.5f with int bounds must not be cut to an
// int before it is compared.
TEST(ClampOfInts, StaysInteger) {
    static_assert(std::is_same_v<decltype(Mathf::Clamp(5, 0, 3)), int>);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
}

// The allowed gap grows with the values: 0.0005 passes at 1000, while 0.00001 fails at 1. Around
// zero only the tiniest denormal passes and 1e-40 does not, so this is no test for being close to
// zero. The last check also needs denormals not to be flushed to zero.
TEST(Approximately, IsRelativeWithATinyFloor) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(1000.0f, 1000.0005f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, std::numeric_limits<float>::denorm_min()));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-40f));
}

}  // namespace
}  // namespace engine
