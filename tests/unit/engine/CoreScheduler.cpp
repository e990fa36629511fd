// Delayed calls and routines: scaled versus real time, cancellation with their owner, and the
// rules for deactivated objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Owners are created in a reset world, delayed calls or coroutines are tied to them, and time
// moves only when a test steps the world. Real-time waits advance with these steps too, which is
// why they can end at time scale zero without the test sleeping. Calls show up in counters, while
// routines append to a log whose length tells how far they got.
class Owner : public Component {
public:
    int calls = 0;
    void Hit() { ++calls; }
};

class DelayedWork : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    static void Run(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 0.49 s is 29.4 frames and runs 29, while
        // 1/60 s runs exactly one.
        int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) World::Get().Step(1.0f / 60.0f);
    }
    Owner* MakeOwner() { return GameObject::Create("owner")->AddComponent<Owner>(); }
};

TEST_F(DelayedWork, InvokeFiresOnTheFirstFrameAtOrPastTheDeadline) {
    Owner* o = MakeOwner();
    Invoke(o, &Owner::Hit, 0.5f);
    // These 29 frames reach about 0.483 s, just short of the deadline, and the single frame after
    // them reaches 0.5 s.
    Run(0.49f);
    EXPECT_EQ(o->calls, 0);
    Run(1.0f / 60.0f);
    EXPECT_EQ(o->calls, 1);
    Run(1.0f);
    EXPECT_EQ(o->calls, 1);
}

TEST_F(DelayedWork, TimeScaleZeroFreezesScaledCallsButNotRealTimeOnes) {
    Owner* o = MakeOwner();
    int real = 0;
    Invoke(o, &Owner::Hit, 0.1f);
    Scheduler::Get().InvokeRealtime(
        o, [&] { ++real; }, 0.1f);
    Time::SetTimeScale(0);
    Run(1.0f);
    EXPECT_EQ(o->calls, 0);
    EXPECT_EQ(real, 1);
    Time::SetTimeScale(1);
    // No scaled time passed during the freeze, so the call still has its full 0.1 s to wait; 12
    // frames cover it.
    Run(0.2f);
    EXPECT_EQ(o->calls, 1);
}

TEST_F(DelayedWork, CallsSurviveDeactivationAndDieWithTheirOwner) {
    Owner* a = MakeOwner();
    Owner* b = MakeOwner();
    Invoke(a, &Owner::Hit, 0.1f);
    int bCalls = 0;
    Invoke(
        b, [&] { ++bCalls; }, 0.1f);
    a->gameObject().SetActive(false);
    Destroy(&b->gameObject());
    Run(0.5f);
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(bCalls, 0);
}

TEST_F(DelayedWork, CancelInvokeDropsEveryPendingCallOfTheOwner) {
    Owner* o = MakeOwner();
    Invoke(o, &Owner::Hit, 0.1f);
    Invoke(o, &Owner::Hit, 0.2f);
    EXPECT_TRUE(Scheduler::Get().IsInvoking(o));
    CancelInvoke(o);
    Run(0.5f);
    EXPECT_EQ(o->calls, 0);
}

TEST_F(DelayedWork, DueCallsRunInDeadlineOrderAndNewOnesWaitAFrame) {
    Owner* o = MakeOwner();
    std::vector<std::string> order;
    Invoke(
        o, [&] { order.push_back("late"); }, 0.02f);
    // Queued second but due first, 0.01 s against 0.02 s. One step of 1/30 s makes both due in the
    // same frame, so their order has to come from the deadlines.
    Invoke(
        o,
        [&] {
            order.push_back("early");
            // Already due when it is added, yet held until the next step. Otherwise a call that
            // queued itself again with no delay could keep a frame from ever ending.
            Invoke(
                o, [&] { order.push_back("zero-delay"); }, 0.0f);
        },
        0.01f);
    World::Get().Step(1.0f / 30.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "late"}));
    World::Get().Step(1.0f / 60.0f);
    EXPECT_EQ(order.back(), "zero-delay");
}

// The log holds one entry during the timed wait, two during the frame wait and three at the end.
// It is kept by reference across the waits, so it must outlive the routine.
Routine WaitThenMark(std::vector<std::string>& log, bool realtime) {
    log.push_back("begin");
    if (realtime) {
        co_await WaitForSecondsRealtime{0.25f};
    } else {
        co_await WaitForSeconds{0.25f};
    }
    log.push_back("after wait");
    co_await WaitNextFrame{};
    log.push_back("next frame");
}

TEST_F(DelayedWork, RoutineRunsToItsFirstWaitAtOnce) {
    Owner* o = MakeOwner();
    std::vector<std::string> log;
    StartRoutine(o, WaitThenMark(log, false));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    while (log.size() < 2) World::Get().Step(1.0f / 60.0f);
    // The wait ends on the first frame at or past 0.25 s. The lower bound allows for rounding, the
    // upper one for a single extra frame that rounding may cost.
    EXPECT_GE(Time::time(), 0.25 - 1e-6);
    EXPECT_LT(Time::time(), 0.25 + 1.5 / 60.0);
    World::Get().Step(1.0f / 60.0f);
    EXPECT_EQ(log.back(), "next frame");
    EXPECT_EQ(Scheduler::Get().runningRoutines(), 0u);
}

TEST_F(DelayedWork, RealTimeRoutineGoesOnAtTimeScaleZero) {
    Owner* o = MakeOwner();
    std::vector<std::string> scaledLog, realLog;
    StartRoutine(o, WaitThenMark(scaledLog, false));
    StartRoutine(o, WaitThenMark(realLog, true));
    Time::SetTimeScale(0);
    Run(1.0f);
    EXPECT_EQ(scaledLog.size(), 1u);
    EXPECT_EQ(realLog.size(), 3u);
}

TEST_F(DelayedWork, RoutineStopsWhenItsObjectIsDeactivatedAndIsNotResumed) {
    Owner* o = MakeOwner();
    std::vector<std::string> log;
    StartRoutine(o, WaitThenMark(log, false));
    o->gameObject().SetActive(false);
    // Switching the object back on within the same frame must not revive the routine, though the
    // second that follows would be ample for its 0.25 s wait.
    o->gameObject().SetActive(true);
    Run(1.0f);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(DelayedWork, RoutineOnAnInactiveObjectIsRefused) {
    Owner* o = MakeOwner();
    o->gameObject().SetActive(false);
    std::vector<std::string> log;
    StartRoutine(o, WaitThenMark(log, false));
    // Even "begin" is missing, so the body was never entered.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Scheduler::Get().runningRoutines(), 0u);
}

Routine DeactivateSelf(Owner* o, int& after) {
    co_await WaitNextFrame{};
    o->gameObject().SetActive(false);
    ++after;  // the frame is still alive: the scheduler only marks it
}

TEST_F(DelayedWork, RoutineThatSwitchesItsOwnObjectOffFinishesItsStepSafely) {
    Owner* o = MakeOwner();
    int after = 0;
    StartRoutine(o, DeactivateSelf(o, after));
    // Six frames leave room for the routine's one step and for its removal after being marked.
    Run(0.1f);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(Scheduler::Get().runningRoutines(), 0u);
}

}  // namespace
