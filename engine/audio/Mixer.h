// Sums one-shot sounds and one looping music track into a device buffer of 16-bit samples: a
// volume per voice, the oldest sound giving way when every voice is busy, the music's gain eased
// sample by sample, the sum saturated. No device of its own: the audio backend feeds it from the
// device's callback, and tests feed it buffers directly.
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
    /// `soundChannels` is 1 for a mono sound, played on every channel (half a stereo copy's
    /// memory), or 0 for one in the mixer's own channels.
    int Play(const MixerSamples* sound, int volume, int soundChannels = 0);
    /// Stops every sound and the music at once.
    void StopAll();
    /// Plays `loop`, mono samples (kept alive by the caller until SetMusic is called again), from
    /// its start, round and round, on every channel, its gain rising from 0 to `volume` over
    /// kMusicRampFrames so it starts without a click. `step` is the loop's rate over the device's:
    /// the loop is read that many samples a frame, between samples by linear interpolation, and
    /// across its end into its start, so it stays small in memory and seamless. The loop playing
    /// before fades out meanwhile over kMusicRampFrames, read until then (so the caller keeps it
    /// alive until the next SetMusic); a loop still fading from before ends at once. Null stops
    /// all music at once.
    void SetMusic(const MixerSamples* loop, int volume, double step = 1.0);
    /// The music's gain eases to `volume` over kMusicRampFrames; 0 with `stop` ends it there.
    void SetMusicVolume(int volume, bool stop = false);
    /// Holds the music where it is, or resumes it, apart from SetPaused (which holds it too).
    void SetMusicPaused(bool paused) { musicPaused_ = paused; }
    /// Holds every playing voice where it is, or resumes them; a sound started while paused plays.
    void SetPaused(bool paused);
    /// Writes `frames` frames: the playing voices' samples times their volumes, summed and
    /// saturated; silence where nothing plays. A sound that ends frees its voice.
    void Mix(std::int16_t* out, std::size_t frames);

    bool musicPlaying() const { return music_.sound != nullptr; }
    const MixerSamples* music() const { return music_.sound; }
    /// The gain now, and where it is heading (0 to kMaxVolume).
    float musicGain() const { return music_.gain; }
    int musicVolume() const { return music_.target; }
    /// Frames between a gain and the next: a ramp is this long whatever its height.
    static constexpr int kMusicRampFrames = 2048;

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
        bool mono = false;  // one sample for every channel of a frame
        bool playing = false;
        bool paused = false;
        std::uint64_t started = 0;
    };

    struct Music {
        const MixerSamples* sound = nullptr;
        double position = 0;  // in samples of the loop
        double rate = 1;      // loop samples a frame
        float gain = 0;
        float step = 0;  // per frame, towards target
        int target = 0;
        bool stopping = false;
    };

    static void MixMusic(Music& m, std::int32_t* sum, std::size_t count, std::size_t channels);
    static void Ease(Music& m, int volume, bool stop);

    int channels_;
    Music music_;
    Music fading_;  // the loop before, on its way out
    bool paused_ = false;
    bool musicPaused_ = false;
    std::vector<Voice> voices_;
    std::uint64_t starts_ = 0;
};

}  // namespace engine
