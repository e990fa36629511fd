// Sound playback on SDL2's audio device through our own mixer: the device opens on the first
// sound, clips load by resource name into a cache converted once to the device's rate and sample
// format (a mono file stays mono, the mixer plays it on every channel), pitched copies are
// resampled once per clip and pitch, and one music loop at a time is decoded whole, mono at its
// own rate (only the one playing is kept).
#pragma once

#include <SDL_audio.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/audio/Mixer.h"

namespace engine::sdl {

class SdlAudio {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 32;
    /// Pitches are rounded to this step, so a handful of resampled copies serve every request.
    static constexpr float kPitchStep = 0.01f;
    static constexpr float kMinPitch = 0.25f;
    static constexpr float kMaxPitch = 4.0f;

    SdlAudio() = default;
    /// Stops every sound and closes the device if it was opened.
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// `clip` is a resource name ("sounds/tap_1"); volume 0 to 1; pitch is the playback rate.
    /// A clip that cannot be found or loaded warns once per name and plays nothing.
    void Play(const std::string& clip, float volume, float pitch);
    /// Opens the device now instead of at the first sound (a browser starts sound only during a
    /// user gesture). False when there is no sound device.
    bool Open();
    /// In a browser the device may open only during a user gesture: the music then waits for
    /// Open or the first sound instead of opening it.
    void SetMusicOpensDevice(bool opens) { musicOpensDevice_ = opens; }
    /// Plays the music loop `clip` round and round at `volume` (0 to 1), eased in; the loop
    /// already playing only changes volume. While sounds are arriving and the file is not here
    /// yet, it starts once they have arrived.
    void PlayMusic(const std::string& clip, float volume);
    void SetMusicVolume(float volume);
    /// Fades the music out; nothing starts when the sounds arrive.
    void StopMusic();
    /// Holds the music where it is, or resumes it; SetPaused holds it too.
    void SetMusicPaused(bool paused);
    /// The loop playing ("" when none) and the mixer's gain and target for it (0 to 1).
    const std::string& musicClip() const { return musicName_; }
    float musicGain() const;
    float musicVolume() const;

    /// Silences whatever is playing; the loaded clips stay cached.
    void StopAll();
    /// Holds every playing voice where it is, or resumes them.
    void SetPaused(bool paused);

    /// While sound files are still arriving (the browser fetches them after the first board), a
    /// clip not found yet plays nothing and is looked for again; afterwards a missing one is reported.
    void SetArriving(bool arriving);

    /// False until the device is opened, and for good once opening it failed.
    bool isOpen() const { return state_ == State::Open; }
    /// Clips loaded so far, and pitched copies made of them.
    std::size_t loadedClips() const { return clips_.size(); }
    std::size_t pitchedCopies() const;
    /// The voice the latest sound went to, or -1.
    int lastChannel() const { return lastChannel_; }
    /// The latest sound a voice was given (nullptr before any) and its volume (0 to
    /// Mixer::kMaxVolume).
    const MixerSamples* voiceSound(int voice) const;
    int voiceVolume(int voice) const;

private:
    enum class State { Closed, Open, Failed };

    struct Clip {
        MixerSamples original;
        int channels = 0;                     // of `original` and its pitched copies
        std::map<int, MixerSamples> pitched;  // by pitch in steps of kPitchStep
    };

    bool EnsureOpen();
    /// The file behind `name` at the device's rate and in its sample format, in one channel when
    /// the file has one, else in the device's, written to `channels` (with `monoRate`: in one
    /// channel at the file's own rate, written there); nothing (with a warning, or silently while
    /// it is still arriving) when it cannot be had. `retry` says whether to ask again.
    std::optional<MixerSamples> Load(const std::string& name, bool& retry, int* channels,
                                     int* monoRate = nullptr);
    Clip* Find(const std::string& name);
    void StartMusic();
    const MixerSamples* Pitched(Clip& clip, int pitchSteps) const;
    void FreeAll();
    static void Callback(void* self, Uint8* stream, int bytes);

    State state_ = State::Closed;
    bool ownsAudioSubsystem_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    std::unique_ptr<Mixer> mixer_;
    int lastChannel_ = -1;
    std::unordered_map<std::string, Clip> clips_;
    std::set<std::string> missing_;
    bool arriving_ = false;
    std::string musicName_;  // the loop asked for, playing or waiting for its file
    float musicLevel_ = 0;
    std::unique_ptr<MixerSamples> music_;        // what the mixer plays; replaced only under the lock
    std::unique_ptr<MixerSamples> fadingMusic_;  // the loop before, which it may still be fading out
    std::string musicLoaded_;
    bool musicPaused_ = false;
    bool musicOpensDevice_ = true;
};

}  // namespace engine::sdl
