// Plays clips through the backend: one-shots that overlap freely, or its own clip (optionally
// looping) with Play and Stop.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioClip clip;
    /// 0 to 1.
    float volume = 1.0f;
    /// Playback rate: 2 plays an octave higher and twice as fast.
    float pitch = 1.0f;
    /// Play() starts the clip again each time it ends; needs a known clip length.
    bool loop = false;
    /// A muted source still counts as playing but asks the backend for nothing.
    bool mute = false;
    /// Play `clip` whenever the source becomes enabled and active.
    bool playOnAwake = true;

    /// Plays `oneShot` once at volume × volumeScale (times the listener volume) with this
    /// source's pitch; does not touch `clip` or the playing state.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    void Play();
    /// Ends the playing state and the loop; the backend lets an already started clip finish.
    void Stop();
    /// True from Play() until the clip's length (at this pitch) has passed in real time, or until
    /// Stop for a loop.
    bool isPlaying() const { return playing_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool CanPlay(const char* operation) const;
    void Send(const AudioClip& what, float volumeScale) const;
    double ClipSeconds() const;

    double endsAt_ = 0;  // unscaled time
    bool playing_ = false;
};

}  // namespace engine
