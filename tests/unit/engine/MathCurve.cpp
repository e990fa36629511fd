// Animation curves: clamped-auto smooth tangents, Hermite evaluation, steps and clamping.
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

#include "engine/math/AnimationCurve.h"

namespace engine {
namespace {

// Builds curves from keys and compares their tangents and sampled values with numbers worked out
// by hand. Keys added as a bare time and value receive smooth tangents that depend on their
// neighbours, so they change as keys come and go, while keys given as a Keyframe keep the slopes
// they carry. Evaluation then runs a Hermite segment between the two keys around the time and
// holds the end values outside them.
AnimationCurve RisingCurve() {
    AnimationCurve curve;
    curve.AddKey(0.0f, 0.0f);
    curve.AddKey(0.5f, 0.8f);
    curve.AddKey(1.0f, 1.0f);
    return curve;
}

// The middle key is higher than both neighbours. A sloped tangent there would overshoot the peak,
// so its slope must be 0.
AnimationCurve PeakCurve() {
    AnimationCurve curve;
    curve.AddKey(0.0f, 0.0f);
    curve.AddKey(0.5f, 1.0f);
    curve.AddKey(1.0f, 0.0f);
    return curve;
}

// A curve builder and the slope expected at each of its three keys, used for the incoming and the
// outgoing side alike.
struct SlopeCase {
    const char* name;
    AnimationCurve (*make)();
    float slopes[3];
};
std::ostream& operator<<(std::ostream& out, const SlopeCase& c) {
    return out << c.name;
}

class ClampedAutoSlopes : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(ClampedAutoSlopes, MatchTable) {
    const SlopeCase& c = GetParam();
    AnimationCurve curve = c.make();
    // The loop below indexes three keys, so a wrong count has to stop the test here.
    ASSERT_EQ(curve.length(), 3);
    for (int i = 0; i < 3; ++i) {
        const Keyframe& key = curve.keys()[static_cast<std::size_t>(i)];
        EXPECT_NEAR(key.inTangent, c.slopes[i], 1e-5f) << "key " << i;
        EXPECT_NEAR(key.outTangent, c.slopes[i], 1e-5f) << "key " << i;
    }
}

// The rising middle key sits at 80% of the rise, so its slope fades from the chord's 1.0 to 0.8.
INSTANTIATE_TEST_SUITE_P(ReferenceTable, ClampedAutoSlopes,
                         ::testing::Values(SlopeCase{"rising", RisingCurve, {0.0f, 0.8f, 0.0f}},
                                           SlopeCase{"peak", PeakCurve, {0.0f, 0.0f, 0.0f}}));

struct SampleCase {
    float time;
    float value;
};
std::ostream& operator<<(std::ostream& out, const SampleCase& c) {
    return out << "t = " << c.time;
}

class RisingCurveSamples : public ::testing::TestWithParam<SampleCase> {};

TEST_P(RisingCurveSamples, FollowTheHermiteSegments) {
    EXPECT_NEAR(RisingCurve().Evaluate(GetParam().time), GetParam().value, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(ReferenceTable, RisingCurveSamples,
                         ::testing::Values(SampleCase{0.25f, 0.35f}, SampleCase{0.75f, 0.95f},
                                           SampleCase{0.0f, 0.0f}, SampleCase{0.5f, 0.8f},
                                           SampleCase{1.0f, 1.0f},
                                           // Outside the keys the ends are held.
                                           SampleCase{-3.0f, 0.0f}, SampleCase{4.0f, 1.0f}));

TEST(ClampedAutoTangents, FadeNearANeighboursValue) {
    // The middle key is at 10% of the rise, below the lower quarter: slope = (0.1 / 0.25) * chord.
    AnimationCurve curve;
    curve.AddKey(0.0f, 0.0f);
    curve.AddKey(1.0f, 0.1f);
    curve.AddKey(2.0f, 1.0f);
    // The chord runs between the outer keys, (1 - 0) / (2 - 0) = 0.5, so the slope is 0.4 * 0.5 =
    // 0.2.
    EXPECT_NEAR(curve.keys()[1].outTangent, 0.4f * 0.5f, 1e-5f);
}

TEST(ClampedAutoTangents, AreRecomputedWhenKeysComeAndGo) {
    AnimationCurve curve;
    // The keys are added out of time order. They must end up sorted, with the same middle slope as
    // when they are added in order.
    curve.AddKey(1.0f, 1.0f);
    curve.AddKey(0.0f, 0.0f);
    curve.AddKey(0.5f, 0.8f);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.keys()[0].time, 0.0f);
    EXPECT_EQ(curve.keys()[2].time, 1.0f);
    EXPECT_NEAR(curve.keys()[1].outTangent, 0.8f, 1e-5f);

    // Index 2 is the key at time 1, so the key at 0.5 loses its right-hand neighbour.
    curve.RemoveKey(2);
    EXPECT_NEAR(curve.keys()[1].outTangent, 0.0f, 1e-5f) << "now the last key, so flat";
}

TEST(ClampedAutoTangents, LeaveKeysAddedWithTangentsAlone) {
    AnimationCurve curve;
    // The fields are time, value, incoming slope and outgoing slope. Adding neighbours later must
    // not overwrite the 5s, while the middle key is still smoothed.
    curve.AddKey(Keyframe{0.0f, 0.0f, 5.0f, 5.0f});
    curve.AddKey(0.5f, 0.8f);
    curve.AddKey(1.0f, 1.0f);
    EXPECT_EQ(curve.keys()[0].outTangent, 5.0f);
    EXPECT_NEAR(curve.keys()[1].outTangent, 0.8f, 1e-5f);
}

TEST(SmoothAllTangents, MatchesKeysAddedByValue) {
    AnimationCurve curve{{0.0f, 0.0f}, {0.5f, 0.8f}, {1.0f, 1.0f}};
    // Keys given directly keep their flat tangents until smoothed.
    EXPECT_NEAR(curve.Evaluate(0.25f), 0.4f, 1e-5f);
    curve.SmoothAllTangents();
    EXPECT_NEAR(curve.Evaluate(0.25f), 0.35f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(0.75f), 0.95f, 1e-5f);
}

TEST(CurveAddKey, RefusesASecondKeyAtTheSameTime) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(0.5f, 1.0f), 0);
    // The refusal returns -1 and leaves the first key's value in place, as the evaluation at the
    // end shows.
    EXPECT_EQ(curve.AddKey(0.5f, 2.0f), -1);
    // The result is the index in time order: 0.25 goes in front of 0.5 and so gets 0.
    EXPECT_EQ(curve.AddKey(0.25f, 2.0f), 0);
    EXPECT_EQ(curve.length(), 2);
    EXPECT_EQ(curve.Evaluate(0.5f), 1.0f);
}

TEST(CurveEvaluate, GivesZeroWithoutKeysAndTheValueWithOne) {
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.3f), 0.0f);
    EXPECT_EQ(empty.lastKeyTime(), 0.0f);
    AnimationCurve single{{2.0f, 7.0f}};
    EXPECT_EQ(single.Evaluate(-1.0f), 7.0f);
    EXPECT_EQ(single.Evaluate(5.0f), 7.0f);
}

TEST(CurveEvaluate, HoldsTheStartValueAcrossAnInfiniteSlope) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // The first segment has the infinite slope at its start and the second at its end, and either
    // one alone must turn the segment into a step. The jump comes exactly at the next key's time.
    AnimationCurve curve{{0.0f, 1.0f, 0.0f, kInf}, {1.0f, 3.0f, 0.0f, 0.0f}, {2.0f, 5.0f, kInf, 0.0f}};
    EXPECT_EQ(curve.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 3.0f);
    EXPECT_EQ(curve.Evaluate(1.5f), 3.0f);
    EXPECT_EQ(curve.Evaluate(2.0f), 5.0f);
}

TEST(CurveEvaluate, UsesTheKeysOwnSlopes) {
    // Both slopes 1 on a 0 -> 0 segment of length 1: (s^3 - 2s^2 + s) + (s^3 - s^2), 0.09375 at s = 0.25.
    AnimationCurve curve{{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f, 0.0f}};
    EXPECT_NEAR(curve.Evaluate(0.25f), 0.09375f, 1e-6f);
}

TEST(CurveHelpers, LinearEaseInOutAndConstant) {
    AnimationCurve linear = AnimationCurve::Linear(0.0f, 2.0f, 2.0f, 6.0f);
    // The slope is (6 - 2) / 2 = 2, so half a second adds 1 to the starting value 2.
    EXPECT_NEAR(linear.Evaluate(0.5f), 3.0f, 1e-5f);
    EXPECT_NEAR(linear.Evaluate(1.5f), 5.0f, 1e-5f);
    EXPECT_EQ(linear.lastKeyTime(), 2.0f);

    AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // With flat ends the curve is 3s^2 - 2s^3, which at s = 0.25 is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-5f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5f);

    AnimationCurve constant = AnimationCurve::Constant(0.0f, 1.0f, 4.0f);
    EXPECT_EQ(constant.Evaluate(0.3f), 4.0f);
}

TEST(CurveKeys, ClearLeavesAnEmptyCurve) {
    AnimationCurve curve = RisingCurve();
    curve.ClearKeys();
    EXPECT_EQ(curve.length(), 0);
    EXPECT_EQ(curve.Evaluate(0.5f), 0.0f);
    curve.AddKey(1.0f, 2.0f);
    // A cleared curve accepts keys again, and a single key gives its value at times before it too.
    EXPECT_EQ(curve.Evaluate(0.0f), 2.0f);
}

}  // namespace
}  // namespace engine
