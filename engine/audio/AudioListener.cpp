// The master volume.
#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace engine {

namespace {
// Holds one volume for the whole process; setting it clamps, so 1.5 is stored as 1.
float masterVolume = 1.0f;
}

float AudioListener::volume() {
    return masterVolume;
}
void AudioListener::SetVolume(float volume) {
    masterVolume = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace engine
