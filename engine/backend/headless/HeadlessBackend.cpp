// Recording of device requests for runs without a window.
#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Answers device requests by writing them down: sounds, haptics, music, analytics events and
// addresses go to the journal, alerts and screenshot paths to members here. Alerts join the back
// of a queue and leave from its front, so their callbacks run only when PressAlertButton or
// DismissAlert is called. OnWorldReset empties these records between worlds.
HeadlessBackend* HeadlessBackend::Active() {
    return dynamic_cast<HeadlessBackend*>(&Backend::Current());
}

void HeadlessBackend::PlaySound(const std::string& clip, float volume, float pitch) {
    journal_.RecordSound(clip, volume, pitch);
}

void HeadlessBackend::PlayHaptic(const HapticRequest& request) {
    journal_.RecordHaptic(request);
}

void HeadlessBackend::PlayMusic(const std::string& clip, float volume) {
    journal_.PlayMusic(clip, volume);
}

void HeadlessBackend::SetMusicVolume(float volume) {
    journal_.SetMusicVolume(volume);
}

void HeadlessBackend::StopMusic() {
    journal_.StopMusic();
}

void HeadlessBackend::SetMusicPaused(bool paused) {
    journal_.SetMusicPaused(paused);
}

void HeadlessBackend::ShowAlert(AlertRequest request) {
    alerts_.push_back(std::move(request));
    ++alertsShown_;
}

bool HeadlessBackend::PressAlertButton(AlertButton button) {
    if (alerts_.empty())
        return false;
    // A refused press leaves the alert at the front, still pending.
    if (button == AlertButton::Neutral && alerts_.front().neutralLabel.empty())
        return false;
    // Taken out first: a callback may show the same alert again.
    AlertRequest request = std::move(alerts_.front());
    alerts_.pop_front();
    AnswerAlert(request, button);
    return true;
}

bool HeadlessBackend::DismissAlert() {
    if (alerts_.empty())
        return false;
    // Moved out before the pop, as the callback may add to the queue or reset it while the request
    // is in use.
    AlertRequest request = std::move(alerts_.front());
    alerts_.pop_front();
    // Qualified, since the plain name would find this member, which takes no request.
    engine::DismissAlert(request);
    return true;
}

bool HeadlessBackend::OpenURL(const std::string& url) {
    journal_.RecordOpenedURL(url);
    return openURLResult_;
}

bool HeadlessBackend::CaptureScreen(const std::filesystem::path& path) {
    screenshots_.push_back(path);
    Log::Error("screenshot: not available headless");
    return false;
}

void HeadlessBackend::OnAnalyticsEvent(const nlohmann::json& event) {
    journal_.RecordEvent(event);
}

std::chrono::system_clock::time_point HeadlessBackend::WallClockUtc() {
    auto elapsed = std::chrono::duration<double>(Time::unscaledTime());
    // Fractional seconds need explicit rounding to the clock's integer ticks: at 1.5 the default
    // epoch gives 00:00:01.5.
    return epoch_ + std::chrono::round<std::chrono::system_clock::duration>(elapsed);
}

// Pending alerts are dropped without running their callbacks; the epoch stays as set.
void HeadlessBackend::OnWorldReset() {
    journal_.Clear();
    screenshots_.clear();
    alerts_.clear();
    alertsShown_ = 0;
    storageFlushes_ = 0;
    reachability_ = NetworkReachability::ReachableViaLocalArea;
    openURLResult_ = true;
}

}  // namespace engine
