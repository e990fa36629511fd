// The backend of runs without a window: every device request is recorded for tests and the
// driver, alerts wait until someone presses a button, and the clock follows the frame clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/Backend.h"
#include "engine/backend/DeviceJournal.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    using Sound = DeviceJournal::Sound;
    using Haptic = DeviceJournal::Haptic;

    /// 2025-01-01T00:00:00Z, the wall clock at unscaled time 0.
    static constexpr std::chrono::seconds kDefaultEpoch{1735689600};

    /// The current backend when it is a headless one (the default is), else null.
    static HeadlessBackend* Active();

    void PlaySound(const std::string& clip, float volume, float pitch) override;
    void PlayHaptic(const HapticRequest& request) override;
    void PlayMusic(const std::string& clip, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;
    void SetMusicPaused(bool paused) override;
    const DeviceJournal::Music& music() const { return journal_.music(); }
    void ShowAlert(AlertRequest request) override;
    bool OpenURL(const std::string& url) override;
    NetworkReachability internetReachability() override { return reachability_; }
    /// Always false, with the error line "screenshot: not available headless"; the path is kept.
    bool CaptureScreen(const std::filesystem::path& path) override;
    void OnAnalyticsEvent(const nlohmann::json& event) override;
    /// The epoch plus the world's unscaled time, so runs are reproducible.
    std::chrono::system_clock::time_point WallClockUtc() override;
    bool isHeadless() const override { return true; }
    void FlushStorage() override { ++storageFlushes_; }
    void SetAudioPaused(bool paused) override { audioPaused_ = paused; }
    bool audioPaused() const { return audioPaused_; }
    void OnWorldReset() override;
    DeviceJournal* journal() override { return &journal_; }

    // What happened: the Take calls return everything since the previous Take and forget it.
    std::vector<Sound> TakeSounds() { return journal_.TakeSounds(); }
    std::vector<Haptic> TakeHaptics() { return journal_.TakeHaptics(); }
    std::vector<nlohmann::json> TakeEvents() { return journal_.TakeEvents(); }
    std::vector<std::string> TakeOpenedURLs() { return journal_.TakeOpenedURLs(); }
    std::vector<std::filesystem::path> TakeScreenshots() { return std::exchange(screenshots_, {}); }
    const std::vector<Sound>& sounds() const { return journal_.sounds(); }
    const std::vector<Haptic>& haptics() const { return journal_.haptics(); }
    const std::vector<nlohmann::json>& events() const { return journal_.events(); }
    const std::vector<std::string>& openedURLs() const { return journal_.openedURLs(); }

    /// Alerts shown and not yet answered, oldest first.
    const std::deque<AlertRequest>& pendingAlerts() const { return alerts_; }
    int alertsShown() const { return alertsShown_; }
    /// How often the data folder was declared changed (FlushStorage).
    int storageFlushes() const { return storageFlushes_; }
    /// Answers the oldest pending alert: its button's callback, then onDismiss. False (and
    /// nothing runs) when no alert is pending or the neutral button is pressed on an alert
    /// that has none.
    bool PressAlertButton(AlertButton button);
    /// Closes the oldest pending alert without a button: only onDismiss runs.
    bool DismissAlert();

    void SetReachability(NetworkReachability reachability) { reachability_ = reachability; }
    /// What OpenURL answers for accepted addresses (true unless told otherwise).
    void SetOpenURLResult(bool result) { openURLResult_ = result; }
    void SetEpoch(std::chrono::system_clock::time_point epoch) { epoch_ = epoch; }

private:
    DeviceJournal journal_;
    std::vector<std::filesystem::path> screenshots_;
    std::deque<AlertRequest> alerts_;
    int alertsShown_ = 0;
    int storageFlushes_ = 0;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalArea;
    bool audioPaused_ = false;
    bool openURLResult_ = true;
    std::chrono::system_clock::time_point epoch_{kDefaultEpoch};
};

}  // namespace engine
