// How long the board's motions take: the fixed lengths of the animations the rules wait for, and
// the frame arithmetic that turns them and the tuning values into the frames the game's fixed
// 60 Hz step completes them in. The game's tweens and delayed calls and the rules core read this
// one table, so the tools' model of the board cannot drift from the game.
#pragma once

namespace BoardTiming {

/// The game's fixed step.
inline constexpr float frameSeconds = 1.0f / 60.0f;
/// Items a stickman collects.
inline constexpr int quota = 3;

/// A stickman that walked straight to its slot turns round to face the board.
inline constexpr float turnSeconds = 0.2f;
/// A waiting stickman jumping to another slot.
inline constexpr float jumpSeconds = 0.3f;
/// An item squashing on its shelf before it takes off.
inline constexpr float squashSeconds = 0.1f;
/// A done shelf shrinking away before its column moves up.
inline constexpr float shelfShrinkSeconds = 0.25f;
/// Between the start of each shelf of a column moving up, front first.
inline constexpr float shelfMoveStaggerSeconds = 0.15f;
/// A shelf that reached the front row before it offers its items to the waiting stickmen.
inline constexpr float offerDelaySeconds = 0.2f;
/// A shelf whose chain broke before its items are offered.
inline constexpr float chainReleaseDelaySeconds = 0.3f;
/// The first level's first emptied shelf before the tutorial's hand-over starts, and then before
/// its panel changes.
inline constexpr float tutorialHandOverSeconds = 0.75f;
inline constexpr float tutorialPanelSeconds = 0.5f;
/// The tutorial's last panel stays this long once the player has followed it.
inline constexpr float tutorialLastPanelSeconds = 2.0f;

/// Frames a tween runs before its completion, counted as the tween layer counts them: the delay
/// must be passed strictly, the leftover of that frame already advances the tween.
inline int TweenTicks(float durationSeconds, float delaySeconds) {
    float delayElapsed = 0;
    bool delayComplete = delaySeconds <= 0;
    float position = 0;
    for (int tick = 1;; ++tick) {
        float delta = frameSeconds;
        if (!delayComplete) {
            delayElapsed += delta;
            if (delayElapsed <= delaySeconds)
                continue;
            delta = delayElapsed - delaySeconds;
            delayComplete = true;
        }
        if (durationSeconds <= 0)
            return tick;
        position += delta;
        if (position >= durationSeconds)
            return tick;
    }
}

/// Frames an item flies once it has taken off: its progress must pass 1.
inline int FlightFrames(float itemMoveSpeed) {
    float progress = 0;
    int frames = 0;
    do {
        progress += frameSeconds * itemMoveSpeed;
        ++frames;
    } while (!(progress > 1));
    return frames;
}

}  // namespace BoardTiming
