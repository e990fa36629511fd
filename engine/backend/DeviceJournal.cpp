// Keeping the device requests in order, stamped with their frame.
#include "engine/backend/DeviceJournal.h"

#include "engine/core/Time.h"

namespace engine {

// Appends each request to the list of its kind while `recording` is on and drops it otherwise,
// stamping sounds and haptics with the frame count at the call.
void DeviceJournal::RecordSound(const std::string& clip, float volume, float pitch) {
    if (recording)
        sounds_.push_back({clip, volume, pitch, Time::frameCount()});
}

void DeviceJournal::RecordHaptic(const HapticRequest& request) {
    if (recording)
        haptics_.push_back({request, Time::frameCount()});
}

void DeviceJournal::RecordEvent(const nlohmann::json& event) {
    if (recording)
        events_.push_back(event);
}

void DeviceJournal::RecordOpenedURL(const std::string& url) {
    if (recording)
        openedURLs_.push_back(url);
}

// Resets the music too, its paused flag included, but leaves `recording` as it was set.
void DeviceJournal::Clear() {
    sounds_.clear();
    haptics_.clear();
    events_.clear();
    openedURLs_.clear();
    music_ = {};
}

}  // namespace engine
