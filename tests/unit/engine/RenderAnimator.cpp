// Animator parameters (declared, undeclared, wrong type, triggers) and its clock: scaled time ×
// speed, frozen by speed 0, a zero time scale or a disabled component.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace engine;

namespace {

class Animation : public ::testing::Test {
protected:
    // The object's name matters: the warnings checked further down end in "on stickman".
    void SetUp() override {
        World::Reset();
        animator = GameObject::Create("stickman")->AddComponent<Animator>();
    }
    static void Run(int frames) {
        for (int i = 0; i < frames; ++i) World::Get().Step(1.0f / 60);
    }
    Animator* animator = nullptr;
};

TEST_F(Animation, ParametersKeepTheirValues) {
    animator->AddBool("isWalking");
    // The second argument is the starting value. This parameter is never set again, so reading
    // true later shows that the default was kept.
    animator->AddBool("withoutCart", true);
    animator->AddFloat("blend", 0.25f);
    animator->AddInt("style", 2);

    animator->SetBool("isWalking", true);
    animator->SetFloat("blend", 0.75f);
    animator->SetInteger("style", 3);
    EXPECT_TRUE(animator->GetBool("isWalking"));
    EXPECT_TRUE(animator->GetBool("withoutCart"));
    EXPECT_FLOAT_EQ(animator->GetFloat("blend"), 0.75f);
    EXPECT_EQ(animator->GetInteger("style"), 3);
    EXPECT_TRUE(animator->HasParameter("isWalking"));
    // With a type given, both name and type have to match; without one, the name is enough.
    EXPECT_TRUE(animator->HasParameter("blend", AnimatorParameterType::Float));
    EXPECT_FALSE(animator->HasParameter("blend", AnimatorParameterType::Bool));
}

TEST_F(Animation, UndeclaredOrMistypedParametersWarnAndChangeNothing) {
    animator->AddBool("play");
    // Only messages logged after this mark count, so earlier output cannot satisfy the checks.
    std::uint64_t mark = Log::Mark();
    // Names are case-sensitive: "Play" is unknown although "play" exists. The next call has the
    // right name but the wrong type.
    animator->SetBool("Play", true);
    animator->SetFloat("play", 1.0f);
    EXPECT_FALSE(animator->GetBool("play"));
    EXPECT_FALSE(animator->HasParameter("Play"));
    EXPECT_TRUE(Log::Contains(mark, "Animator.SetBool: no bool parameter 'Play' on stickman"));
    EXPECT_TRUE(Log::Contains(mark, "Animator.SetFloat: no float parameter 'play' on stickman"));
}

TEST_F(Animation, TriggersStaySetUntilConsumed) {
    animator->AddTrigger("jump");
    animator->SetTrigger("jump");
    // Passing frames do not clear a trigger. ConsumeTrigger reports whether it was set and clears
    // it in the same call, so the second call returns false.
    Run(3);
    EXPECT_TRUE(animator->GetTrigger("jump"));
    EXPECT_TRUE(animator->ConsumeTrigger("jump"));
    EXPECT_FALSE(animator->ConsumeTrigger("jump"));
    animator->SetTrigger("jump");
    animator->ResetTrigger("jump");
    EXPECT_FALSE(animator->GetTrigger("jump"));
}

TEST_F(Animation, ClockRunsOnScaledTimeTimesSpeed) {
    animator->speed = 2;
    animator->clipLengthSeconds = 0.5f;
    // Half a second at speed 2 advances the clock by 1.0. Divided by the clip length of 0.5 that
    // is 2.0, so normalizedTime counts whole loops and does not wrap at 1.
    Run(30);
    EXPECT_NEAR(animator->time(), 1.0f, 1e-4f);
    EXPECT_NEAR(animator->normalizedTime(), 2.0f, 1e-3f);

    animator->speed = 0;  // an iced stickman stands frozen
    Run(30);
    EXPECT_NEAR(animator->time(), 1.0f, 1e-4f);

    animator->speed = 1;
    Time::SetTimeScale(0);
    Run(30);
    EXPECT_NEAR(animator->time(), 1.0f, 1e-4f);

    // The time scale is still 0, so the extra 0.5 seconds can only come from unscaled time.
    animator->useUnscaledTime = true;
    Run(30);
    EXPECT_NEAR(animator->time(), 1.5f, 1e-4f);

    // Speed is 1 and unscaled time is on, so being disabled is the one thing left that stops the
    // clock.
    animator->SetEnabled(false);
    Run(30);
    EXPECT_NEAR(animator->time(), 1.5f, 1e-4f);
}

TEST_F(Animation, TimeSinceChangeMeasuresFromTheLastNewValue) {
    animator->AddBool("isWalking");
    // These frames separate declaring from setting: counting from AddBool would give 1.0 in the
    // end.
    Run(30);
    animator->SetBool("isWalking", true);
    Run(15);
    // If this call restarted the measurement, the result would be 0.25 instead of 0.5.
    animator->SetBool("isWalking", true);  // same value: not a change
    Run(15);
    EXPECT_NEAR(animator->TimeSinceChange("isWalking"), 0.5f, 1e-4f);
}

TEST_F(Animation, SkinnedRendererFindsTheAnimatorAbove) {
    GameObject* body = GameObject::Create("body", &animator->transform());
    // The animator sits on the parent, and the test never links the two, so the renderer has to
    // find it by looking up the hierarchy.
    auto* renderer = body->AddComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(renderer->animator(), animator);
}

}  // namespace
