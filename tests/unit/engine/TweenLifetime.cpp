// A tween's life in the frame: delays, time scales, callback order, complete and kill, targets that
// are destroyed or unloaded with their scene, and tweens created from callbacks.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

constexpr float kStep = 1.0f / 60.0f;

void Frames(int count) {
    for (int i = 0; i < count; ++i) World::Get().Step(kStep);
}

class TweenLifetime : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        object = GameObject::Create("object");
    }
    /// Records every callback of the tween into `events`.
    void Record(const TweenPtr& tween) {
        // Callbacks are attached when this is called, so a tween that is already running records
        // no start event.
        tween->OnStart([this] { events.push_back("start"); })
            .OnUpdate([this] { events.push_back("update"); })
            .OnComplete([this] { events.push_back("complete"); })
            .OnKill([this] { events.push_back("kill"); });
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e == name ? 1 : 0;
        return n;
    }

    GameObject* object = nullptr;
    // Tests clear this before the action under test, so that the comparison covers only what
    // follows.
    std::vector<std::string> events;
};

TEST_F(TweenLifetime, StartValueIsCapturedWhenTheDelayEnds) {
    TweenPtr tween = Tweens::Move(object->transform(), {10, 0, 0}, 1);
    tween->SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_TRUE(object->transform().position().Equals({0, 0, 0})) << "nothing written during the delay";
    // Moved during the delay: half-way from 6 to 10 is 8, where a start captured at creation would
    // give 5.
    object->transform().SetPosition({6, 0, 0});
    Frames(15 + 30);  // the rest of the delay, then half the tween
    EXPECT_NEAR(object->transform().position().x, 8.0f, 1e-4f);
    // Elapsed time leaves out the delay.
    EXPECT_NEAR(tween->Elapsed(), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(tween->Delay(), 0.5f);
}

TEST_F(TweenLifetime, CallbacksRunInOrderAndZeroDurationEndsOnFirstTick) {
    // Even with no duration, creation writes nothing; the value and all four callbacks come with
    // the first tick.
    TweenPtr tween = Tweens::Move(object->transform(), {1, 2, 3}, 0);
    Record(tween);
    EXPECT_TRUE(events.empty());
    Frames(1);
    EXPECT_TRUE(object->transform().position().Equals({1, 2, 3}));
    EXPECT_EQ(events, (std::vector<std::string>{"start", "update", "complete", "kill"}));
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenLifetime, TimeScaleZeroFreezesScaledTweensOnly) {
    float scaled = -1, real = -1;
    TweenPtr scaledTween = Tweens::Float(nullptr, 0, 1, 1, [&](float v) { scaled = v; });
    TweenPtr realTween = Tweens::Float(nullptr, 0, 1, 1, [&](float v) { real = v; });
    // SetUpdate(true) puts a tween on real time, which the time scale does not touch.
    realTween->SetUpdate(true).SetEase(Ease::Linear);
    Frames(6);
    Time::SetTimeScale(0);  // between frames: the next frame already runs at 0
    float frozenAt = scaled;
    float realBefore = real;
    Frames(30);
    EXPECT_EQ(scaled, frozenAt);
    EXPECT_NEAR(scaledTween->Elapsed(), 6 * kStep, 1e-5f);
    EXPECT_NEAR(real - realBefore, 0.5f, 1e-4f);
    Time::SetTimeScale(1);
    // The real-time tween has now had 66 frames, past its 1 s. The scaled one has had 36, because
    // the thirty frozen frames did not count.
    Frames(30);
    EXPECT_TRUE(realTween->IsComplete());
    EXPECT_FALSE(scaledTween->IsComplete());
}

TEST_F(TweenLifetime, GlobalTweenScaleSpeedsEveryTween) {
    // This scale applies on top of the choice of clock: 0.25 s of frames becomes 0.5 s for both
    // the scaled and the real-time tween.
    Tweens::timeScale = 2;
    TweenPtr scaled = Tweens::Float(nullptr, 0, 1, 1, [](float) {});
    TweenPtr real = Tweens::Float(nullptr, 0, 1, 1, [](float) {});
    real->SetUpdate(true);
    Frames(15);
    EXPECT_NEAR(scaled->Elapsed(), 0.5f, 1e-5f);
    EXPECT_NEAR(real->Elapsed(), 0.5f, 1e-5f);
    // The scale is global state; resetting the world puts it back to 1, so it does not leak into
    // the next test.
    World::Reset();
    EXPECT_EQ(Tweens::timeScale, 1.0f);
}

TEST_F(TweenLifetime, CompleteJumpsToEndAndRunsCompletionOnce) {
    TweenPtr tween = Tweens::Move(object->transform(), {4, 0, 0}, 1);
    Frames(10);
    // Recorded after ten frames, so the start callback has already passed and is missing from the
    // expected list.
    Record(tween);
    tween->Complete();
    EXPECT_TRUE(object->transform().position().Equals({4, 0, 0}));
    EXPECT_EQ(events, (std::vector<std::string>{"update", "complete", "kill"}));
    EXPECT_FALSE(tween->IsActive());
    // Completing an ended tween does nothing, so the count below stays at one.
    tween->Complete();
    Frames(60);
    EXPECT_EQ(Count("complete"), 1);
}

TEST_F(TweenLifetime, CompleteBeforeTheFirstTickStartsUpFirst) {
    object->transform().SetPosition({1, 0, 0});
    TweenPtr tween = Tweens::MoveY(object->transform(), 5, 1);
    // Complete skips the whole two-second delay. Without auto-kill the tween stays active after
    // completion and must be killed by hand.
    tween->SetDelay(2).SetAutoKill(false);
    Record(tween);
    tween->Complete();
    // The start-up reads the current position first, so the single-axis move keeps x = 1.
    EXPECT_TRUE(object->transform().position().Equals({1, 5, 0}));
    EXPECT_EQ(events, (std::vector<std::string>{"update", "complete"})) << "no start callback, no kill";
    EXPECT_TRUE(tween->IsActive());
    EXPECT_TRUE(tween->IsComplete());
    Frames(5);
    EXPECT_EQ(Count("complete"), 1);
    tween->Kill();
    EXPECT_EQ(Count("kill"), 1);
}

TEST_F(TweenLifetime, CompleteWithoutCallbacksLandsAndRunsNeitherUpdateNorCompletion) {
    float value = 0;
    TweenPtr move = Tweens::Move(object->transform(), {4, 0, 0}, 1);
    TweenPtr fade = Tweens::Float(object, 0, 1, 1, [&](float v) { value = v; });
    bool called = false;
    // The function of a delayed call is its completion, so completing without callbacks must drop
    // it.
    TweenPtr call = Tweens::DelayedCall(object, 1, [&] { called = true; });
    Frames(10);
    Record(move);
    Tweens::CompleteWithoutCallbacks(object);
    EXPECT_TRUE(object->transform().position().Equals({4, 0, 0}));
    EXPECT_EQ(value, 1.0f) << "the value still lands on its end";
    EXPECT_FALSE(called);
    // Ending the tween still counts as a kill, and that callback runs.
    EXPECT_EQ(events, (std::vector<std::string>{"kill"}));
    EXPECT_FALSE(move->IsActive() || fade->IsActive() || call->IsActive());
    // Goes past the 1 s mark to show that the dropped call does not come later.
    Frames(70);
    EXPECT_FALSE(called);
}

TEST_F(TweenLifetime, KillStopsWhereItIsAndRunsOnlyTheKillCallback) {
    TweenPtr tween = Tweens::Move(object->transform(), {4, 0, 0}, 1);
    tween->SetEase(Ease::Linear);
    Record(tween);
    Frames(30);
    events.clear();
    tween->Kill();
    float x = object->transform().position().x;
    EXPECT_NEAR(x, 2.0f, 1e-4f);
    EXPECT_EQ(events, (std::vector<std::string>{"kill"}));
    Frames(60);
    EXPECT_EQ(object->transform().position().x, x);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TweenLifetime, KillWithCompleteRunsCompletionThenKill) {
    TweenPtr tween = Tweens::Scale(object->transform(), 2.0f, 1);
    Record(tween);
    Frames(3);
    events.clear();
    // The tween was made on the transform, yet it is found through the game object. Passing true
    // lands it on its end before the kill.
    Tweens::Kill(object, true);
    EXPECT_TRUE(object->transform().localScale().Equals({2, 2, 2}));
    EXPECT_EQ(events, (std::vector<std::string>{"update", "complete", "kill"}));
}

TEST_F(TweenLifetime, DestroyedTargetIsKilledSilentlyAtTheNextTick) {
    TweenPtr tween = Tweens::Move(object->transform(), {4, 0, 0}, 1);
    Record(tween);
    Frames(5);
    events.clear();
    // Destruction waits for the end of the frame, so the tween gets one more update. It is dropped
    // at the tick after that, when its target is found gone.
    Destroy(object);
    Frames(1);  // the object goes at the end of this frame; its tween still ran once
    EXPECT_EQ(events, (std::vector<std::string>{"update"}));
    Frames(1);
    EXPECT_FALSE(tween->IsActive());
    // A tween held past its target's life reads a null target.
    EXPECT_EQ(tween->target(), nullptr);
    Frames(60);
    EXPECT_EQ(events, (std::vector<std::string>{"update"})) << "no completion, no callback into the dead";
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenLifetime, DeactivatedTargetKeepsTweening) {
    TweenPtr tween = Tweens::LocalMove(object->transform(), {0, 3, 0}, 0.5f);
    Record(tween);
    // Being inactive does not stop a tween; only destruction, unloading or a kill does so here.
    object->SetActive(false);
    Frames(31);
    EXPECT_TRUE(object->transform().localPosition().Equals({0, 3, 0}));
    EXPECT_EQ(Count("complete"), 1);
}

TEST_F(TweenLifetime, SceneUnloadKillsTheTweensOfItsObjectsAtOnce) {
    GameObject* box = nullptr;
    SceneManager::Get().Register(0, "Shelf", [&] { box = GameObject::Create("box"); });
    SceneManager::Get().Register(1, "Empty", [] {});
    SceneManager::Get().LoadSceneNow(0);
    ASSERT_NE(box, nullptr);
    GameObject* keeper = GameObject::Create("keeper");
    // Takes the keeper out of the scene, so its tween must survive the unload.
    DontDestroyOnLoad(keeper);

    TweenPtr boxTween = Tweens::Move(box->transform(), {1, 0, 0}, 1);
    Record(boxTween);
    TweenPtr boxCall = Tweens::DelayedCall(box, 0.1f, [this] { events.push_back("call"); });
    TweenPtr keeperTween = Tweens::Move(keeper->transform(), {1, 0, 0}, 1);
    TweenPtr unbound = Tweens::Float(nullptr, 0, 1, 1, [](float) {});
    // Two frames are 0.033 s, so the 0.1 s call is still pending when the scene goes.
    Frames(2);
    events.clear();

    // No frame runs between this and the checks, so the unload itself ends the tweens. It does so
    // silently, as the empty event list below proves.
    SceneManager::Get().LoadSceneNow(1);
    EXPECT_FALSE(boxTween->IsActive());
    EXPECT_FALSE(boxCall->IsActive());
    EXPECT_TRUE(keeperTween->IsActive());
    EXPECT_TRUE(unbound->IsActive());
    // Left are the keeper's tween and the one with no target, which belongs to no scene.
    EXPECT_EQ(Tweens::ActiveCount(), 2);
    Frames(60);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(keeper->transform().position().Equals({1, 0, 0}));
}

TEST_F(TweenLifetime, TweenCreatedInCompletionCallbackStartsNextTick) {
    TweenPtr second;
    std::vector<float> secondValues;
    TweenPtr first = Tweens::Float(nullptr, 0, 1, 0.1f, [](float) {});
    first->OnComplete([&] {
        second = Tweens::Float(nullptr, 0, 1, 1, [&](float v) { secondValues.push_back(v); });
        second->SetEase(Ease::Linear);
    });
    int frames = 0;
    // Float rounding decides whether 0.1 s takes six frames or seven, so the loop waits for the
    // callback. The cap stops it from hanging if the callback never comes.
    while (!second && frames < 20) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(second);
    EXPECT_TRUE(secondValues.empty());
    // A tween made during the tween tick is not advanced by that same tick; its first value comes
    // a frame later.
    EXPECT_EQ(second->Elapsed(), 0.0f);
    Frames(1);
    ASSERT_EQ(secondValues.size(), 1u);
    EXPECT_NEAR(secondValues[0], kStep, 1e-6f);
}

class TweeningComponent : public Component {
public:
    TweenPtr created;

protected:
    void Update() override {
        if (!created)
            created = Tweens::Float(this, 0, 1, 1, [](float) {});
    }
};

// Component updates run before the tweens within a frame, so this tween gets its first step at
// once, unlike one made in a tween callback.
TEST_F(TweenLifetime, TweenCreatedInAnUpdateAdvancesInThatFramesTick) {
    auto* component = object->AddComponent<TweeningComponent>();
    Frames(1);
    ASSERT_TRUE(component->created);
    EXPECT_NEAR(component->created->Elapsed(), kStep, 1e-7f);
    EXPECT_EQ(component->created->target(), component);
}

TEST_F(TweenLifetime, DelayedCallRunsOnRealTimeByDefault) {
    int calls = 0;
    Tweens::DelayedCall(nullptr, 0.5f, [&] { ++calls; });
    // Adds 10 and not 1, so the total shows which of the two calls ran.
    TweenPtr scaled = Tweens::DelayedCall(nullptr, 0.5f, [&] { calls += 10; });
    scaled->SetUpdate(false);
    Time::SetTimeScale(0);
    // 29 frames are 0.483 s, just short of the delay; two more take it past 0.5 s.
    Frames(29);
    EXPECT_EQ(calls, 0);
    Frames(2);
    EXPECT_EQ(calls, 1);
    Frames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenLifetime, CountsAndQueriesByTarget) {
    GameObject* other = GameObject::Create("other");
    TweenPtr spin = Tweens::Rotate(object->transform(), {0, 360, 0}, 1, RotateMode::FastBeyond360);
    // A loop count of -1 repeats without end, which leaves the tween out of the finite count.
    spin->SetLoops(-1).SetEase(Ease::Linear);
    TweenPtr move = Tweens::Move(object->transform(), {1, 0, 0}, 1);
    Tweens::Move(other->transform(), {1, 0, 0}, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 3);
    EXPECT_EQ(Tweens::ActiveFiniteCount(), 2);
    // Tweens come back in the order they were created.
    EXPECT_EQ(Tweens::TweensOf(object), (std::vector<TweenPtr>{spin, move}));
    EXPECT_TRUE(spin->isInfinite());

    Tweens::Complete(object);  // infinite tweens ignore complete
    EXPECT_TRUE(spin->IsActive());
    EXPECT_FALSE(move->IsActive());
    move.reset();
    EXPECT_EQ(Tweens::ActiveFiniteCount(), 1);
    // 1.5 s is enough for the other object's move to end by itself, so only the endless spin is
    // left.
    Frames(90);
    EXPECT_EQ(Tweens::ActiveFiniteCount(), 0);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    EXPECT_TRUE(spin->IsPlaying());
    Tweens::KillAll();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenLifetime, PausedTweenHoldsAndResumes) {
    TweenPtr tween = Tweens::Float(nullptr, 0, 1, 1, [](float) {});
    Frames(10);
    tween->Pause();
    EXPECT_FALSE(tween->IsPlaying());
    Frames(30);
    // Thirty frames passed while paused, yet the elapsed time still stands at ten steps.
    EXPECT_NEAR(tween->Elapsed(), 10 * kStep, 1e-6f);
    tween->Play();
    Frames(10);
    EXPECT_NEAR(tween->Elapsed(), 20 * kStep, 1e-6f);
}

TEST_F(TweenLifetime, ThrowingCallbackIsLoggedAndTheTweenGoesOn) {
    int updates = 0;
    bool completed = false;
    TweenPtr tween = Tweens::Float(nullptr, 0, 1, 0.1f, [](float) {});
    tween->OnUpdate([&] {
        ++updates;
        // Thrown on each update. The tween lasts about six frames, so six or more updates prove
        // that it was not stopped by the first one.
        throw std::runtime_error("boom");
    });
    tween->OnComplete([&] { completed = true; });
    std::uint64_t mark = Log::Mark();
    Frames(10);
    EXPECT_TRUE(completed);
    EXPECT_GE(updates, 6);
    EXPECT_FALSE(Log::Since(mark).empty());
}

TEST_F(TweenLifetime, KillingOtherTweensFromACallbackIsSafe) {
    TweenPtr a = Tweens::Float(nullptr, 0, 1, 1, [](float) {});
    TweenPtr b = Tweens::Float(nullptr, 0, 1, 1, [](float) {});
    int killedB = 0;
    b->OnKill([&] { ++killedB; });
    // Runs in the middle of the tick, because a was created first: it kills both its own tween and
    // b, which is still waiting for its turn.
    a->OnUpdate([&] {
        Tweens::KillAll();
        Tweens::Float(nullptr, 0, 1, 1, [](float) {});  // created mid-tick: survives the kill-all
    });
    Frames(1);
    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(b->IsActive());
    EXPECT_EQ(killedB, 1);
    EXPECT_EQ(b->Elapsed(), 0.0f) << "killed before its turn in the tick";
    // Only the tween made after the kill-all is left. It must be neither swept up by that call nor
    // lost when the tick removes the dead ones.
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

}  // namespace
}  // namespace engine
