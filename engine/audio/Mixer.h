// Sums one-shot sounds into a device buffer of 16-bit samples: a volume per voice, the oldest
// sound giving way when every voice is busy, the sum saturated. No device of its own: the audio
// backend feeds it from the device's callback, and tests feed it buffers directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// A sound already in the device's format: interleaved 16-bit frames of the mixer's channels.
using MixerSamples = std::vector<std::int16_t>;

class Mixer {
public:
    static constexpr int kMaxVolume = 128;

    Mixer(int voices, int channels);

    /// Starts `sound` (the caller keeps it alive while it plays) on the lowest free voice, or on
    /// the one started longest ago when all are busy; `volume` 0 to kMaxVolume. The voice, or -1.
    int Play(const MixerSamples* sound, int volume);
    void StopAll();
    /// Holds every playing voice where it is, or resumes them; a sound started while paused plays.
    void SetPaused(bool paused);
    /// Writes `frames` frames: the playing voices' samples times their volumes, summed and
    /// saturated; silence where nothing plays. A sound that ends frees its voice.
    void Mix(std::int16_t* out, std::size_t frames);

    int channels() const { return channels_; }
    int voices() const { return static_cast<int>(voices_.size()); }
    /// A paused voice still counts as playing.
    bool playing(int voice) const { return voices_[static_cast<std::size_t>(voice)].playing; }
    /// The latest sound a voice was given and its volume, kept after it ends.
    const MixerSamples* sound(int voice) const { return voices_[static_cast<std::size_t>(voice)].sound; }
    int volume(int voice) const { return voices_[static_cast<std::size_t>(voice)].volume; }

private:
    struct Voice {
        const MixerSamples* sound = nullptr;
        std::size_t position = 0;  // in samples
        int volume = 0;
        bool playing = false;
        bool paused = false;
        std::uint64_t started = 0;
    };

    int channels_;
    std::vector<Voice> voices_;
    std::uint64_t starts_ = 0;
};

}  // namespace engine
