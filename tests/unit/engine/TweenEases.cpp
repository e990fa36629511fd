// Ease formulas against the reference table, their end points and in/out mirror symmetry, and an
// animation curve used as an ease.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

struct EaseRow {
    const char* name;
    Ease ease;
    float at25;
    float at50;
    float at75;
};

// The values are rounded to six decimals, which the 1e-5 tolerance allows for. Out-quad at 0.25 is
// 1 - 0.75 x 0.75 = 0.4375; in-back at 0.25 is 1 minus out-back at 0.75, so it dips below zero.
const EaseRow kEaseTable[] = {
    {"Linear", Ease::Linear, 0.25f, 0.5f, 0.75f},
    {"OutSine", Ease::OutSine, 0.382683f, 0.707107f, 0.923880f},
    {"OutQuad", Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
    {"OutQuart", Ease::OutQuart, 0.683594f, 0.9375f, 0.996094f},
    {"InQuart", Ease::InQuart, 0.003906f, 0.0625f, 0.316406f},
    {"OutBack", Ease::OutBack, 0.817410f, 1.087697f, 1.064137f},
    {"InBack", Ease::InBack, -0.064137f, -0.087698f, 0.182590f},
    {"OutBounce", Ease::OutBounce, 0.472656f, 0.765625f, 0.972656f},
};

class EaseReference : public ::testing::TestWithParam<EaseRow> {};

TEST_P(EaseReference, MatchesTableAtQuarterPoints) {
    const EaseRow& row = GetParam();
    EXPECT_NEAR(EvaluateEase(row.ease, 0.25f), row.at25, 1e-5f);
    EXPECT_NEAR(EvaluateEase(row.ease, 0.5f), row.at50, 1e-5f);
    EXPECT_NEAR(EvaluateEase(row.ease, 0.75f), row.at75, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(TweenEases, EaseReference, ::testing::ValuesIn(kEaseTable),
                         [](const ::testing::TestParamInfo<EaseRow>& info) {
                             return std::string(info.param.name);
                         });

// Kept by hand: an ease that is not listed here gets no end point check.
const Ease kAllEases[] = {Ease::Linear,     Ease::InSine,     Ease::OutSine,    Ease::InOutSine,
                          Ease::InQuad,     Ease::OutQuad,    Ease::InOutQuad,  Ease::InCubic,
                          Ease::OutCubic,   Ease::InOutCubic, Ease::InQuart,    Ease::OutQuart,
                          Ease::InOutQuart, Ease::InBack,     Ease::OutBack,    Ease::InOutBack,
                          Ease::InBounce,   Ease::OutBounce,  Ease::InOutBounce};

TEST(TweenEases, EveryEaseRunsFromZeroToOne) {
    for (Ease ease : kAllEases) {
        // The loop runs many eases through the same two lines, so the enum number is what tells a
        // failure apart.
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_NEAR(EvaluateEase(ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(EvaluateEase(ease, 1.0f), 1.0f, 1e-6f);
    }
}

// The mirror rule is in(t) = 1 - out(1 - t). For quad at 0.3, in gives 0.09 and out at 0.7 gives
// 0.91, which leaves the same 0.09.
TEST(TweenEases, InAndOutMirrorEachOtherAndInOutIsHalfAtMidpoint) {
    struct Family {
        Ease in, out, inOut;
    };
    const Family families[] = {{Ease::InSine, Ease::OutSine, Ease::InOutSine},
                               {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
                               {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
                               {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
                               {Ease::InBack, Ease::OutBack, Ease::InOutBack},
                               {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}};
    for (const Family& f : families) {
        SCOPED_TRACE(static_cast<int>(f.in));
        for (float t : {0.1f, 0.3f, 0.6f, 0.9f}) {
            EXPECT_NEAR(EvaluateEase(f.in, t), 1.0f - EvaluateEase(f.out, 1.0f - t), 1e-5f);
            // The in-out form is the in ease squeezed into the first half, the out ease into the second.
            if (f.in != Ease::InBack) {
                // For quad at t = 0.3 both sides are 0.045. The arguments run from 0.05 to 0.45,
                // so only the first half is compared. Back skips this check but still takes the
                // mirror and midpoint ones.
                EXPECT_NEAR(EvaluateEase(f.inOut, t * 0.5f), 0.5f * EvaluateEase(f.in, t), 1e-5f);
            }
        }
        EXPECT_NEAR(EvaluateEase(f.inOut, 0.5f), 0.5f, 1e-5f);
    }
}

TEST(TweenEases, InOutBackOvershootsOnBothSides) {
    // An ease clamped to the range 0 to 1 would fail both lines.
    EXPECT_LT(EvaluateEase(Ease::InOutBack, 0.15f), 0.0f);
    EXPECT_GT(EvaluateEase(Ease::InOutBack, 0.85f), 1.0f);
}

class CurveAsEase : public ::testing::Test {
protected:
    // Stepping advances the tweens the world holds, so each test starts from a reset one.
    void SetUp() override { World::Reset(); }
};

TEST_F(CurveAsEase, IsStretchedToItsLastKeyAndNotClamped) {
    // A straight line to (2, 1) reads u at u when stretched; unstretched it would read u / 2.
    std::vector<float> straight;
    Tweens::Float(nullptr, 0.0f, 10.0f, 1.0f, [&](float v) {
        straight.push_back(v);
    })->SetEase(AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 1.0f));
    // A bump to 1.5 at the middle key: the tween overshoots its end by half the change.
    std::vector<float> bump;
    // The one-second tween is mapped onto the curve's two seconds, so half time lands on the
    // middle key and 0 + 1.5 x 10 gives 15.
    Tweens::Float(nullptr, 0.0f, 10.0f, 1.0f, [&](float v) {
        bump.push_back(v);
    })->SetEase(AnimationCurve{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.5f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f, 0.0f}});
    // Thirty steps make 0.5 s. Index 14 is the fifteenth step, 0.25 s in, where the straight line
    // reads 2.5.
    for (int i = 0; i < 30; ++i) World::Get().Step(1.0f / 60.0f);
    // One call per step and none at creation; the index used below depends on that.
    ASSERT_EQ(straight.size(), 30u);
    EXPECT_NEAR(straight.back(), 5.0f, 1e-3f);
    EXPECT_NEAR(straight[14], 2.5f, 1e-3f);
    EXPECT_NEAR(bump.back(), 15.0f, 1e-3f);
    // One step more than the remaining thirty, because sixty float steps of 1/60 may add up to
    // slightly less than 1 s.
    for (int i = 0; i < 31; ++i) World::Get().Step(1.0f / 60.0f);
    EXPECT_NEAR(straight.back(), 10.0f, 1e-5f);
    EXPECT_NEAR(bump.back(), 10.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
