// The browser's frame clock: whole fixed steps from the display's frame times, at display rates
// near, above and below the step's, with hiccups, a capped slow frame and a hidden tab.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/web/StepClock.h"

using engine::web::StepClock;

namespace {

// The clocks are built with this step and the expected counts are worked out from it, so a run
// should yield its length in seconds divided by kStep.
constexpr double kStep = 1.0 / 60.0;

// Steps run per frame for `frames` frames `interval` seconds apart, after the first frame.
std::vector<int> Frames(StepClock& clock, double interval, int frames, double start = 0) {
    std::vector<int> steps;
    // The opening frame's return value is left out, so the counts cover only the intervals that
    // follow it.
    clock.Advance(start);
    // Each time is computed from the start, not added up, so rounding does not build up over a
    // long run.
    for (int i = 1; i <= frames; ++i) steps.push_back(clock.Advance(start + i * interval));
    return steps;
}

int Sum(const std::vector<int>& steps) {
    int total = 0;
    for (int s : steps) total += s;
    return total;
}

struct Rate {
    const char* label;
    double hertz;
    int frames;
    int expectedSteps;
};

class DisplayRates : public ::testing::TestWithParam<Rate> {};

TEST_P(DisplayRates, KeepGameTimeWithTheClock) {
    StepClock clock(kStep, 4, 0.25);
    std::vector<int> steps = Frames(clock, 1.0 / GetParam().hertz, GetParam().frames);
    EXPECT_EQ(Sum(steps), GetParam().expectedSteps);
}

// Every case lasts 10 seconds, which is 600 steps at any rate. At 20 Hz that takes 3 steps a
// frame, still under the cap of 4.
INSTANTIATE_TEST_SUITE_P(Cases, DisplayRates,
                         ::testing::Values(Rate{"Hz60", 60, 600, 600}, Rate{"Hz120", 120, 1200, 600},
                                           Rate{"Hz90", 90, 900, 600}, Rate{"Hz30", 30, 300, 600},
                                           Rate{"Hz20", 20, 200, 600}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(StepClock, ADisplayAHairSlowStillRunsOneStepEveryFrame) {
    StepClock clock(kStep, 4, 0.25);
    for (double hertz : {59.94, 60.05}) {
        // By plain division 1200 frames are about 1201.2 steps at 59.94 Hz and 1199.0 at 60.05 Hz,
        // yet exactly one per frame is wanted. The second pass reuses the clock and starts again
        // at 100, so time first jumps back.
        std::vector<int> steps = Frames(clock, 1.0 / hertz, 1200, 100);
        EXPECT_EQ(Sum(steps), 1200) << hertz << " Hz";
        for (int s : steps) ASSERT_EQ(s, 1) << hertz << " Hz";
    }
}

TEST(StepClock, JitteredFramesCatchUpWithoutDrift) {
    StepClock clock(kStep, 4, 0.25);
    clock.Advance(0);
    double t = 0;
    int total = 0;
    for (int i = 0; i < 600; ++i) {
        t += (i % 2 == 0) ? 0.012 : 0.0213333;  // pairs that average a step
        total += clock.Advance(t);
    }
    // One step of slack allows for the part of a step still pending at the last frame.
    EXPECT_NEAR(total, t / kStep, 1.0);
}

TEST(StepClock, ASlowFrameIsCappedAndItsRestDropped) {
    StepClock clock(kStep, 4, 0.25);
    clock.Advance(0);
    EXPECT_EQ(clock.Advance(0.2), 4) << "12 steps were due; at most 4 run";
    // One step is newly due and one is carried over; without dropping the rest, the 8 steps left
    // by the cap would still be owed.
    EXPECT_EQ(clock.Advance(0.2 + kStep), 2) << "what the cap left over runs no later than the next frame";
    EXPECT_EQ(clock.Advance(0.2 + 2 * kStep), 1);
}

TEST(StepClock, AHiddenTabComesBackWithOneStep) {
    StepClock clock(kStep, 4, 0.25);
    clock.Advance(0);
    // Thirty seconds are 1800 steps, but the result is 1 and not the cap of 4, so a long gap is
    // handled apart from a slow frame.
    EXPECT_EQ(clock.Advance(30.0), 1);
    EXPECT_EQ(clock.Advance(30.0 + kStep), 1);
}

TEST(StepClock, TheFirstFrameStepsOnceAndTimeGoingBackStepsNone) {
    StepClock clock(kStep, 4, 0.25);
    EXPECT_EQ(clock.Advance(5.0), 1);
    EXPECT_EQ(clock.Advance(4.0), 0);
    // The clock has to take 4.0 as its new reference; otherwise nothing would run until time
    // passed 5.0 again.
    EXPECT_EQ(clock.Advance(4.0 + kStep), 1);
}

}  // namespace
