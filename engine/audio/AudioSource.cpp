// Audio sources: volume and pitch applied, requests sent to the backend, loops re-started.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/backend/Backend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

bool AudioSource::CanPlay(const char* operation) const {
    if (isActiveAndEnabled())
        return true;
    Log::Warning(std::string("AudioSource.") + operation + ": cannot play a disabled audio source on " +
                 gameObject().name());
    return false;
}

void AudioSource::Send(const AudioClip& what, float volumeScale) const {
    // Returns before NoteEffect as well, so a sound nobody hears does not move the end of effects.
    if (mute || what.empty() || AudioListener::pause())
        return;
    // Only the source's own volume is clamped here; `volumeScale` may exceed 1: 0.5 * 1.5 * 0.8
    // gives 0.6.
    float level = std::clamp(volume, 0.0f, 1.0f) * volumeScale * AudioListener::volume();
    if (level <= 0)
        return;  // silent: nothing to ask of the device
    Backend::Current().PlaySound(what.name, level, pitch);
    AudioListener::NoteEffect(Time::unscaledTime() + what.lengthSeconds / std::max(std::fabs(pitch), 0.01f));
}

// The floor of 0.01 keeps a pitch of 0 from dividing by zero, and the sign is dropped: 3 seconds
// at pitch 1.5 or -1.5 last 2.
double AudioSource::ClipSeconds() const {
    return clip.lengthSeconds / std::max(std::fabs(static_cast<double>(pitch)), 0.01);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!CanPlay("PlayOneShot"))
        return;
    Send(oneShot, volumeScale);
}

void AudioSource::Play() {
    if (!CanPlay("Play") || clip.empty())
        return;
    Send(clip, 1.0f);
    // Set even when Send asked for nothing, so a muted source keeps its timing.
    playing_ = true;
    endsAt_ = Time::unscaledTime() + ClipSeconds();
}

void AudioSource::Stop() {
    playing_ = false;
}

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty())
        Play();
}

void AudioSource::OnDisable() {
    playing_ = false;
}

void AudioSource::Update() {
    if (!playing_ || Time::unscaledTime() < endsAt_)
        return;
    // A loop of unknown length would be due again on each update, so it ends instead.
    if (loop && clip.lengthSeconds > 0) {
        Send(clip, 1.0f);
        // Counts from the planned end, not from now, so late frames do not add up: an end at 10.0
        // noticed at 10.02 with a 2 second clip gives 12.0.
        endsAt_ += ClipSeconds();
    } else {
        playing_ = false;
    }
}

}  // namespace engine
