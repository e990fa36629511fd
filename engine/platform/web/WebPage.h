// The page around the canvas: its settings for SDL, its focus and visibility, what it shows while
// loading or after a fatal error, and the moments and frame times it keeps for anyone measuring
// the game.
#pragma once

#include <string>

namespace engine::web {

class WebPage {
public:
    /// Before the window opens: keys go to the canvas only, so the page's dialogs keep theirs.
    static void Prepare();
    /// Milliseconds since the page was opened (performance.now()).
    static double NowMs();
    /// Keeps the time since the page was opened under `name` in Module.shelfMarks, once.
    static void Mark(const char* name);
    /// Keeps a frame's work and the time since the previous frame in Module.shelfFrames (the
    /// latest few hundred), and hides the loading text at the first.
    static void RecordFrame(double workMs, double intervalMs);
    /// From now on the page's visibility and focus are the game's focus (Application::SetFocused):
    /// a hidden page (another tab, the phone's home screen, a page being left) or a window
    /// without focus is unfocused at once, as the event comes, since a hidden page gets no frames.
    static void FollowFocus();
    /// Covers the canvas with a message; the game does not go on.
    static void ShowFatal(const std::string& message);
    /// The canvas's pixels on each side that notches and rounded corners cover (the page's
    /// safe-area insets, where the canvas reaches them). True when they differ from the last call's.
    static bool SafeAreaInsets(int* left, int* top, int* right, int* bottom);
};

}  // namespace engine::web
