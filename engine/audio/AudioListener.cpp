// The master volume.
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/platform/Backend.h"

namespace engine {

namespace {
float masterVolume = 1.0f;
bool paused = false;
}

float AudioListener::volume() {
    return masterVolume;
}
void AudioListener::SetVolume(float volume) {
    masterVolume = std::clamp(volume, 0.0f, 1.0f);
}
bool AudioListener::pause() {
    return paused;
}
void AudioListener::SetPause(bool value) {
    if (value == paused)
        return;
    paused = value;
    Backend::Current().SetAudioPaused(value);
}

}  // namespace engine
