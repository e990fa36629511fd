// The driver script: one command per line (set, tap, tap-slot, click, undo, type, key, alert, network,
// run, settle, state, screenshot, quit), run against a game session headless or in the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/driver/GameSession.h"
#include "app/driver/StateReport.h"
#include "engine/device/Device.h"

namespace engine {
class GameObject;
}

class Driver {
public:
    /// The longest `run` or `settle`: a day of game time, far below a frame count that overflows.
    static constexpr double kMaxSeconds = 86400;
    /// The longest script line, its newline not counted. A command is a few words; a longer line
    /// is refused as soon as it is seen to be longer, before it is read whole.
    static constexpr std::size_t kMaxLineBytes = 4096;

    /// `out` receives the state lines, `err` warnings and errors.
    Driver(GameSession& session, std::ostream& out, std::ostream& err);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    /// Runs a whole script. Returns the exit code: 0, or 2 after "error: line N: ..." on `err`.
    int Run(std::istream& script);
    /// Runs one line (numbered `lineNumber` in messages); false after an error was written.
    bool Execute(const std::string& line, int lineNumber);
    bool quitRequested() const { return quit_; }
    bool booted() const { return booted_; }

    /// Takes a screenshot of the window; unset headless.
    std::function<bool(const std::string& path, std::string* error)> screenshot;

    /// An alert shown and not answered yet, as the script sees it.
    struct WaitingAlert {
        std::string title;
        /// The positive button's label, then the neutral one's when it has one.
        std::vector<std::string> buttons;
    };
    /// The oldest waiting alert; the headless backend's queue unless set (the window's scripted
    /// dialogs).
    std::function<std::optional<WaitingAlert>()> waitingAlert;
    /// Presses button `index` (0 positive, 1 neutral) of the oldest waiting alert; false when
    /// none waits.
    std::function<bool(int index)> pressAlert;
    /// Makes the device report that reachability; the headless backend's unless set (the window).
    std::function<void(engine::NetworkReachability)> setReachability;

    /// Screen point of the stickman at grid cell (x, y) of stage 0; false when none stands there.
    /// Frames a `scroll` line runs: the press, its moves and the release.
    static constexpr int kScrollMoves = 12;
    static constexpr int kScrollFrames = kScrollMoves + 2;

    static bool StickmanScreenPoint(int x, int y, float* sx, float* sy);
    static bool SlotScreenPoint(int index, float* sx, float* sy);
    static bool UiScreenPoint(const std::string& name, float* sx, float* sy,
                              engine::GameObject** found = nullptr);

private:
    struct Args;
    struct Command;
    /// The command named `name`, or null.
    static const Command* FindCommand(const std::string& name);
    bool Fail(int line, const std::string& what);
    /// The active UI element named `name` and its screen point; false, after the line's error,
    /// when there is none.
    bool FindUiElement(int line, const std::string& name, float* sx, float* sy, engine::GameObject** element);
    /// The error of a command that needs the game while the consent dialog waits.
    bool FailWhileAlertWaits(int line);
    /// A press and release on the active UI element named `name`; `what` names the line in the
    /// warning given when something drawn above it takes the tap.
    bool Click(int line, const std::string& name, const std::string& what);
    /// Boots at the first command that needs the game and runs until the board can be tapped or
    /// an alert waits for the script (then `waiting` is set and the boot goes on after `alert`).
    bool EnsureBooted(int line, bool* waiting);
    bool RunBoot(int line, bool* waiting);
    std::optional<WaitingAlert> Waiting() const;
    bool PressAlert(int line, const std::string& label);
    void Tap(float sx, float sy);
    /// A finger pressed at the point, moved `dy` screen pixels up over a few frames and lifted.
    void Drag(float sx, float sy, float dy);
    void RunFrames(int frames);

    GameSession& session_;
    std::ostream& out_;
    std::ostream& err_;
    StateReport report_;
    std::vector<std::pair<std::string, std::string>> earlySets_;
    bool booted_ = false;
    bool ready_ = false;  // the boot reached a playable board
    bool quit_ = false;
};
