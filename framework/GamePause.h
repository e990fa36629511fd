// Pausing the game: the time scale goes to 0 while any reason holds it (the settings panel is
// open, the window has lost focus, a phone is held sideways); the last two also hold the sound
// effects, and all three the music. Real-time work (fades,
// coin flights, button animations) goes on, as it does whenever the time scale is 0.
#pragma once

namespace StandardAssets {

class GamePause {
public:
    enum class Reason { Settings, Focus, Sideways };

    static void Hold(Reason reason);
    static void Release(Reason reason);
    static bool IsHeld(Reason reason);
    static bool IsPaused();
    /// Follows the window's focus from now on (once per process; later calls do nothing).
    static void WatchFocus();
    /// Nothing held, time scale 1, sound running.
    static void ResetForTests();
};

}  // namespace StandardAssets
