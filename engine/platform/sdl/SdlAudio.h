// One-shot sound playback through SDL2_mixer: the mixer opens on the first sound, clips load by
// resource name into a cache, and pitched copies are resampled once per clip and pitch.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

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
    /// Stops every sound and closes the mixer if it was opened.
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// `clip` is a resource name ("sounds/tap_1"); volume 0 to 1; pitch is the playback rate.
    /// A clip that cannot be found or loaded warns once per name and plays nothing.
    void Play(const std::string& clip, float volume, float pitch);
    /// Opens the mixer now instead of at the first sound (a browser starts sound only during a
    /// user gesture). False when there is no sound device.
    bool Open() { return EnsureOpen(); }
    /// Silences whatever is playing; the loaded clips stay cached.
    void StopAll();
    /// Holds every playing channel where it is, or resumes them.
    void SetPaused(bool paused);

    /// False until the mixer is opened, and for good once opening it failed.
    bool isOpen() const { return state_ == State::Open; }
    /// Clips loaded so far, and pitched copies made of them.
    std::size_t loadedClips() const { return clips_.size(); }
    std::size_t pitchedCopies() const;
    /// The channel the latest sound went to, or -1.
    int lastChannel() const { return lastChannel_; }

private:
    enum class State { Closed, Open, Failed };

    // A resampled copy: the mixer chunk reads the bytes this struct owns.
    struct Sample {
        std::vector<unsigned char> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    struct Clip {
        Mix_Chunk* original = nullptr;
        std::map<int, std::unique_ptr<Sample>> pitched;  // by pitch in steps of kPitchStep
    };

    bool EnsureOpen();
    Clip* Find(const std::string& name);
    Mix_Chunk* Pitched(Clip& clip, int pitchSteps);
    int FreeChannel() const;
    void FreeAll();

    State state_ = State::Closed;
    bool ownsAudioSubsystem_ = false;
    int deviceFrequency_ = kFrequency;
    unsigned short deviceFormat_ = 0;
    int deviceChannels_ = 2;
    int lastChannel_ = -1;
    std::unordered_map<std::string, Clip> clips_;
    std::set<std::string> missing_;
};

}  // namespace engine::sdl
