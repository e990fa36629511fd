// Game time from the page's clock: the browser draws a frame whenever the display refreshes (60,
// 90, 120 Hz, or slower when busy), and the game moves in fixed steps, so each frame runs however
// many whole steps the clock has passed.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine::web {

class StepClock {
public:
    /// `maxSteps` caps a frame's steps, so a slow device plays slower instead of falling ever
    /// further behind; a gap longer than `maxGapSeconds` (a hidden tab) counts as one step.
    StepClock(double stepSeconds, int maxSteps, double maxGapSeconds)
        : step_(stepSeconds), maxSteps_(maxSteps), maxGap_(maxGapSeconds) {}

    /// The whole steps due at `nowSeconds` (a frame's timestamp); the first call asks for one.
    int Advance(double nowSeconds) {
        if (!started_) {
            started_ = true;
            last_ = nowSeconds;
            return 1;
        }
        double gap = std::max(nowSeconds - last_, 0.0);
        last_ = nowSeconds;
        if (gap > maxGap_)
            gap = step_;
        // A display a hair off the step's rate (59.94 Hz) plays one step a frame instead of
        // skipping a step every few seconds.
        double multiple = std::round(gap / step_);
        if (multiple >= 1 && std::abs(gap - multiple * step_) < kSnap * step_)
            gap = multiple * step_;
        owed_ += gap;
        int steps = std::clamp(static_cast<int>(std::floor(owed_ / step_ + 1e-6)), 0, maxSteps_);
        owed_ = std::max(owed_ - steps * step_, 0.0);
        if (steps == maxSteps_)
            owed_ = std::min(owed_, step_);  // what a capped frame leaves over is dropped
        return steps;
    }

private:
    static constexpr double kSnap = 0.05;

    double step_;
    int maxSteps_;
    double maxGap_;
    double last_ = 0;
    double owed_ = 0;
    bool started_ = false;
};

}  // namespace engine::web
