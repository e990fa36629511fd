// The backend of runs without a window: every device request is recorded for tests and the
// driver, alerts wait until someone presses a button, and the clock follows the frame clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Backend.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    struct Sound {
        std::string clip;
        float volume;
        float pitch;
        std::int64_t frame;  // Time::frameCount() when asked
    };
    struct Haptic {
        HapticRequest request;
        std::int64_t frame;
    };

    /// 2025-01-01T00:00:00Z, the wall clock at unscaled time 0.
    static constexpr std::chrono::seconds kDefaultEpoch{1735689600};

    /// The current backend when it is a headless one (the default is), else null.
    static HeadlessBackend* Active();

    void PlaySound(const std::string& clip, float volume, float pitch) override;
    void PlayHaptic(const HapticRequest& request) override;
    void ShowAlert(AlertRequest request) override;
    bool OpenURL(const std::string& url) override;
    NetworkReachability internetReachability() override { return reachability_; }
    /// Always false, with the error line "screenshot: not available headless"; the path is kept.
    bool CaptureScreen(const std::filesystem::path& path) override;
    void OnAnalyticsEvent(const nlohmann::json& event) override;
    /// The epoch plus the world's unscaled time, so runs are reproducible.
    std::chrono::system_clock::time_point WallClockUtc() override;
    bool isHeadless() const override { return true; }
    void OnWorldReset() override;

    // What happened: the Take calls return everything since the previous Take and forget it.
    std::vector<Sound> TakeSounds() { return Take(sounds_); }
    std::vector<Haptic> TakeHaptics() { return Take(haptics_); }
    std::vector<nlohmann::json> TakeEvents() { return Take(events_); }
    std::vector<std::string> TakeOpenedURLs() { return Take(openedURLs_); }
    std::vector<std::filesystem::path> TakeScreenshots() { return Take(screenshots_); }
    const std::vector<Sound>& sounds() const { return sounds_; }
    const std::vector<Haptic>& haptics() const { return haptics_; }
    const std::vector<nlohmann::json>& events() const { return events_; }
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }

    /// Alerts shown and not yet answered, oldest first.
    const std::deque<AlertRequest>& pendingAlerts() const { return alerts_; }
    int alertsShown() const { return alertsShown_; }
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
    template <class T>
    static std::vector<T> Take(std::vector<T>& from) {
        std::vector<T> out;
        out.swap(from);
        return out;
    }

    std::vector<Sound> sounds_;
    std::vector<Haptic> haptics_;
    std::vector<nlohmann::json> events_;
    std::vector<std::string> openedURLs_;
    std::vector<std::filesystem::path> screenshots_;
    std::deque<AlertRequest> alerts_;
    int alertsShown_ = 0;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalArea;
    bool openURLResult_ = true;
    std::chrono::system_clock::time_point epoch_{kDefaultEpoch};
};

}  // namespace engine
