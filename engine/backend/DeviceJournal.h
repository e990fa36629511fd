// What the game asked of the device (sounds, haptics, analytics events, addresses to open), kept
// in order for the
// driver's state report and the tests, the same way whichever backend serves the requests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/DeviceRequests.h"

namespace engine {

class DeviceJournal {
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

    /// The music asked for: its clip (empty when none plays) and volume.
    struct Music {
        std::string clip;
        float volume = 0;
        bool paused = false;  // by SetMusicPaused, whether or not a clip plays
        bool operator==(const Music&) const = default;
    };

    /// Off: requests are not kept (a window played by hand would otherwise gather them for ever).
    bool recording = true;

    void RecordSound(const std::string& clip, float volume, float pitch);
    void RecordHaptic(const HapticRequest& request);
    void RecordEvent(const nlohmann::json& event);
    void RecordOpenedURL(const std::string& url);
    // The music in force: kept whether or not requests are recorded, as it is a state, not a list.
    void PlayMusic(const std::string& clip, float volume) { music_.clip = clip, music_.volume = volume; }
    void SetMusicVolume(float volume) { music_.volume = music_.clip.empty() ? 0 : volume; }
    void StopMusic() { music_.clip.clear(), music_.volume = 0; }
    void SetMusicPaused(bool paused) { music_.paused = paused; }
    const Music& music() const { return music_; }

    // Each Take returns everything since the previous Take and forgets it.
    std::vector<Sound> TakeSounds() { return std::exchange(sounds_, {}); }
    std::vector<Haptic> TakeHaptics() { return std::exchange(haptics_, {}); }
    std::vector<nlohmann::json> TakeEvents() { return std::exchange(events_, {}); }
    std::vector<std::string> TakeOpenedURLs() { return std::exchange(openedURLs_, {}); }
    const std::vector<Sound>& sounds() const { return sounds_; }
    const std::vector<Haptic>& haptics() const { return haptics_; }
    const std::vector<nlohmann::json>& events() const { return events_; }
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    void Clear();

private:
    std::vector<Sound> sounds_;
    std::vector<Haptic> haptics_;
    std::vector<nlohmann::json> events_;
    std::vector<std::string> openedURLs_;
    Music music_;
};

}  // namespace engine
