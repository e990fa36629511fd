// The master volume.
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/backend/Backend.h"
#include "engine/core/World.h"

namespace engine {

namespace {
float masterVolume = 1.0f;
bool paused = false;
double effectsEnd = 0;
}  // namespace

float AudioListener::volume() {
    return masterVolume;
}
void AudioListener::SetVolume(float volume) {
    masterVolume = std::clamp(volume, 0.0f, 1.0f);
}
bool AudioListener::pause() {
    return paused;
}
double AudioListener::effectsEndAt() {
    return effectsEnd;
}
void AudioListener::NoteEffect(double endsAt) {
    // Keeps the latest end, so a short sound cannot bring it forward: with 5.0 noted, 3.2 changes
    // nothing.
    effectsEnd = std::max(effectsEnd, endsAt);
}
void AudioListener::ResetForTests() {
    effectsEnd = 0;
}
// Exists for its initialiser, which registers the reset with World during static initialisation;
// the value itself is not read.
[[maybe_unused]] const bool kResetsWithWorld = World::ResetsWith(&AudioListener::ResetForTests);
void AudioListener::SetPause(bool value) {
    // The backend hears only of changes, so repeated calls with the same value do not reach it.
    if (value == paused)
        return;
    paused = value;
    Backend::Current().SetAudioPaused(value);
}

}  // namespace engine
