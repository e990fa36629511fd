// The windowed program: the SDL window and device backend around a game session, driven by a
// script or played freely (and recorded) until the window closes.
#include "app/window/WindowMain.h"

#include <condition_variable>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>

#include "app/driver/CommandLine.h"
#include "app/driver/Driver.h"
#include "app/driver/GameSession.h"
#include "app/driver/Recorder.h"
#include "engine/backend/Backend.h"
#include "engine/core/Application.h"
#include "engine/core/QuotedText.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "framework/SA.h"

namespace {

// A scripted window run answers its alerts from the script's "alert" lines instead of showing
// them to a person: the presenter, on the backend's alert thread, waits for the driver.
struct ScriptedAlerts {
    // Guards the three fields after `changed`, which the alert thread and the driver's thread
    // share.
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Driver::WaitingAlert> waiting;
    std::optional<int> answer;
    // Nothing sets this back to false, so after Stop a later Present returns without waiting.
    bool stop = false;

    // Publishes the alert, then blocks its thread until Press or Stop. With the labels "Yes" and
    // "Later" the buttons are 0 and 1, so Press(1) comes back as Neutral; without a neutral label
    // there is only button 0.
    engine::sdl::SdlBackend::AlertOutcome Present(const engine::sdl::SdlBackend::AlertTexts& texts) {
        std::unique_lock lock(mutex);
        Driver::WaitingAlert alert{texts.title, {texts.positiveLabel}};
        if (!texts.neutralLabel.empty())
            alert.buttons.push_back(texts.neutralLabel);
        waiting = alert;
        // A leftover answer would satisfy the wait at once and be taken for this alert's.
        answer.reset();
        // The wait releases the mutex while it sleeps, so Waiting and Press can get in. The
        // predicate also covers a spurious wake-up and a Stop that came before the wait.
        changed.wait(lock, [&] { return stop || answer.has_value(); });
        waiting.reset();
        // Tested before the answer is read, because after a Stop there may be none.
        if (stop)
            return {std::nullopt, "the run ended"};
        int index = *answer;
        answer.reset();
        return {index == 0 ? engine::AlertButton::Positive : engine::AlertButton::Neutral, ""};
    }
    // An answered alert counts as gone even before the presenter wakes to clear it, so the driver
    // does not see the same alert twice.
    std::optional<Driver::WaitingAlert> Waiting() {
        std::lock_guard lock(mutex);
        return answer ? std::nullopt : waiting;
    }
    // Accepts one answer per alert: false means that none is waiting or that it has already been
    // answered.
    bool Press(int index) {
        std::lock_guard lock(mutex);
        if (!waiting || answer)
            return false;
        answer = index;
        changed.notify_all();
        return true;
    }
    void Stop() {
        std::lock_guard lock(mutex);
        stop = true;
        changed.notify_all();
    }
};

}  // namespace

int RunWindow(const CommandLine& cl) {
    std::string error;
    engine::sdl::WindowOptions options;
    options.width = cl.width;
    options.height = cl.height;
    auto window = engine::sdl::SdlWindow::Open(options, &error);
    if (!window) {
        std::cerr << "error: no window: " << error << "\n"
                  << "This machine has no display the game can use. Run it headless instead, e.g.\n"
                  << "  shelfcrew --headless --script tests/levels/level_1.txt\n";
        return 2;
    }
    engine::sdl::SdlBackend backend;
    backend.SetCapture([&window](const std::filesystem::path& path) { return window->SavePng(path); });
    // The backend is a local of this function, so each return from here on first sets the current
    // backend to null; otherwise the pointer would outlive the object.
    engine::Backend::SetCurrent(&backend);

    GameSession session;
    error = session.Prepare(cl.session);
    if (!error.empty()) {
        std::cerr << "error: " << error << "\n";
        engine::Backend::SetCurrent(nullptr);
        return 2;
    }
    bool closed = false;
    // Both the script and free play advance the game at a fixed step, so a recorded session
    // replays headless frame for frame.
    session.afterFrame = [&] {
        if (!window->PumpEvents())
            closed = true;
        backend.Poll();
        window->Render();
        window->PaceFrame();
    };

    int code = 0;
    // Shared because the lambdas below, the presenter's among them, each keep a reference, so the
    // object lasts as long as any of them.
    auto scriptedAlerts = std::make_shared<ScriptedAlerts>();
    if (cl.script) {
        backend.SetAlertPresenter([scriptedAlerts](const engine::sdl::SdlBackend::AlertTexts& texts) {
            return scriptedAlerts->Present(texts);
        });
        Driver driver(session, std::cout, std::cerr);
        driver.waitingAlert = [scriptedAlerts] { return scriptedAlerts->Waiting(); };
        driver.pressAlert = [scriptedAlerts](int index) { return scriptedAlerts->Press(index); };
        driver.setReachability = [&backend](engine::NetworkReachability reachability) {
            backend.SetReachabilityOverride(reachability);
        };
        driver.screenshot = [&window](const std::string& path, std::string* why) {
            if (window->SavePng(path))
                return true;
            *why = "could not write " + engine::Quoted(path, 200);
            return false;
        };
        std::ifstream file(*cl.script);
        // For "-" a failed open does not matter, as the driver then reads standard input.
        if (!file && *cl.script != "-") {
            std::cerr << "error: " << *cl.script << ": cannot open the script\n";
            code = 2;
        } else {
            code = driver.Run(*cl.script == "-" ? std::cin : static_cast<std::istream&>(file));
        }
    } else {
        // Declared before the recorder that is given this stream, so the recorder is destroyed
        // first.
        std::unique_ptr<std::ofstream> recordFile;
        std::unique_ptr<Recorder> recorder;
        if (cl.record) {
            recordFile = std::make_unique<std::ofstream>(*cl.record);
            if (!*recordFile) {
                std::cerr << "error: " << *cl.record << ": cannot write the recording\n";
                engine::Backend::SetCurrent(nullptr);
                return 2;
            }
            recorder = std::make_unique<Recorder>(*recordFile);
        }
        session.Boot();
        // No time limit: the consent dialog waits for the player.
        while (!closed && !engine::Application::quitRequested() && !GameSession::Playable()) {
            session.Step();
            // A level that fails to load might never become playable, so the error has to end this
            // wait.
            if (!GameSession::levelError().empty()) {
                std::cerr << "error: " << GameSession::levelError() << "\n";
                scriptedAlerts->Stop();
                engine::Backend::SetCurrent(nullptr);
                return 2;
            }
        }
        // Frames stepped while waiting above get no BeforeFrame or AfterFrame. If the window
        // closed during the wait, the loop below runs zero times and Finish follows Start
        // directly.
        if (recorder)
            recorder->Start();
        while (!closed && !engine::Application::quitRequested()) {
            if (recorder)
                recorder->BeforeFrame();
            session.Step();
            if (recorder)
                recorder->AfterFrame();
        }
        if (recorder)
            recorder->Finish();
    }
    StandardAssets::SA::RetryFailedSave();
    // The driver is gone by now, so a presenter still waiting could get no answer; this wakes it.
    scriptedAlerts->Stop();
    engine::Backend::SetCurrent(nullptr);
    return code;
}

// The program casts the looked-up symbol to a function taking this pointer and returning int. The
// compiler cannot check that cast, so a change of signature must be made on both sides.
extern "C" int ShelfCrewRunWindow(const CommandLine* commandLine) {
    return RunWindow(*commandLine);
}
