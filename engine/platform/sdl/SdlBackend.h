// The device backend of the windowed program: sounds through our mixer on SDL2 audio, rumble on a
// game controller, alerts through SDL_ShowMessageBox on a worker thread, SDL_OpenURL, reachability
// from the network interfaces, screenshots through the window, and the system clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/backend/DeviceJournal.h"
#include "engine/platform/sdl/SdlAudio.h"

struct SDL_Window;
struct _SDL_GameController;

namespace engine::sdl {

/// Owned by the program, made current with Backend::SetCurrent; the program calls Poll once a
/// frame, between frames, on the main thread. Nothing here needs a window except the default
/// alert dialog and the capture function the window installs.
class SdlBackend : public Backend {
public:
    /// The longest line, in characters, of an alert's message as the dialog shows it.
    static constexpr int kAlertColumns = 60;
    /// What a dialog shows: the request's texts without its callbacks, which stay on the main thread.
    struct AlertTexts {
        std::string title;
        std::string message;
        std::string positiveLabel;
        /// Empty: no neutral button.
        std::string neutralLabel;
    };
    /// How a dialog closed: the button pressed, or none when it closed without one. `error` is
    /// set (and the alert counts as dismissed) when it could not be shown at all.
    struct AlertOutcome {
        std::optional<AlertButton> button;
        std::string error;
    };
    /// Shows a dialog and blocks until it closes. Runs on the alert thread, never the main one;
    /// alerts are shown one at a time, in the order asked.
    using AlertPresenter = std::function<AlertOutcome(const AlertTexts&)>;
    /// Writes what the window shows to a PNG file (the window's SavePng); main thread.
    using ScreenCapturer = std::function<bool(const std::filesystem::path&)>;
    /// Hands a checked web address to the system; true when it says it did; main thread.
    using UrlOpener = std::function<bool(const std::string&)>;

    SdlBackend();
    /// Stops sounds and closes what it opened. An alert still on screen is left to its thread,
    /// and its answer is dropped. Stops being the current backend if it was.
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    /// Delivers the answers of closed alerts: AnswerAlert or DismissAlert for each, in order.
    void Poll();

    /// Null (the default) shows SDL's message box.
    void SetAlertPresenter(AlertPresenter presenter);
    /// The window that default message boxes sit above; null for none. It must outlive them.
    void SetDialogParent(SDL_Window* window) { dialogParent_ = window; }
    /// Without one, CaptureScreen fails with an error line.
    void SetCapture(ScreenCapturer capturer) { capturer_ = std::move(capturer); }
    /// Null (the default) uses SDL_OpenURL.
    void SetUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }
    /// A reachability reported instead of the system's (a scripted run cutting the connection);
    /// nothing goes back to asking the system.
    void SetReachabilityOverride(std::optional<NetworkReachability> reachability) {
        reachabilityOverride_ = reachability;
    }

    /// The default presenter: SDL_ShowMessageBox with the positive button on Return and the
    /// neutral one on Escape.
    static AlertOutcome ShowMessageBox(const AlertTexts& texts, SDL_Window* parent);

    /// Blocks until some alert's answer waits for Poll, or the timeout passes; true if one does.
    bool WaitForAlertAnswer(std::chrono::milliseconds timeout);
    /// Alerts shown whose answer Poll has not delivered yet.
    std::size_t pendingAlerts() const { return pending_.size(); }
    SdlAudio& audio() { return audio_; }

    void PlaySound(const std::string& clip, float volume, float pitch) override;
    void SetAudioPaused(bool paused) override;
    void PlayMusic(const std::string& clip, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;
    void SetMusicPaused(bool paused) override;
    /// Rumbles the first attached game controller for the request's duration and strength;
    /// without one, nothing happens.
    void PlayHaptic(const HapticRequest& request) override;
    void ShowAlert(AlertRequest request) override;
    /// Logs the address; SDL_OpenURL reports success even when nothing opened it.
    bool OpenURL(const std::string& url) override;
    /// The system's answer, asked at most once a second (the watch asks every frame).
    NetworkReachability internetReachability() override;
    bool CaptureScreen(const std::filesystem::path& path) override;
    /// The analytics client already wrote the event to its file; it is only journalled here.
    void OnAnalyticsEvent(const nlohmann::json& event) override { journal_.RecordEvent(event); }
    std::chrono::system_clock::time_point WallClockUtc() override { return std::chrono::system_clock::now(); }
    bool isHeadless() const override { return false; }
    /// Forgets unanswered alerts and silences sounds.
    void OnWorldReset() override;
    /// Off until someone reads it (the driver's state report switches it on).
    DeviceJournal* journal() override { return &journal_; }

private:
    struct AlertQueue;

    _SDL_GameController* Controller();

    SdlAudio audio_;
    DeviceJournal journal_;
    std::shared_ptr<AlertQueue> alerts_;
    std::map<std::uint64_t, AlertRequest> pending_;
    std::uint64_t nextAlertId_ = 0;
    AlertPresenter presenter_;
    /// The native dialog failed once: every alert is asked in the window from then on.
    bool nativeAlertsFail_ = false;
    SDL_Window* dialogParent_ = nullptr;
    ScreenCapturer capturer_;
    UrlOpener opener_;
    _SDL_GameController* controller_ = nullptr;
    std::optional<NetworkReachability> reachabilityOverride_;
    NetworkReachability reachability_ = NetworkReachability::NotReachable;
    std::uint64_t reachabilityCheckedMs_ = 0;
    bool reachabilityKnown_ = false;
    enum class Controllers { Unopened, Ready, Failed } controllers_ = Controllers::Unopened;
};

}  // namespace engine::sdl
