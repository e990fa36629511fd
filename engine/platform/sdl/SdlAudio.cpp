// SDL2 audio playback: lazy device, clip cache in the device's format, pitch by resampling,
// our mixer in the device's callback.
#include "engine/platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OggVorbis.h"
#include "engine/core/Log.h"

namespace engine::sdl {

namespace {
// Frames asked of the callback at a time: 1024 / 44100 is about 0.023 s, so a sound can wait
// roughly that long before it is heard. A smaller buffer answers sooner but leaves the callback
// less time to fill it.
constexpr int kBufferFrames = 1024;   // about 23 ms at 44.1 kHz
// Has to agree with kPitchStep, since Play divides by that step and Pitched compares the result
// with this: 1 / 0.01 = 100.
constexpr int kUnitPitchSteps = 100;  // pitch 1 in steps of kPitchStep
// Frames of silence that Pitched feeds in after a clip; they are cut off again, so they do not
// lengthen the sound.
constexpr int kPaddingFrames = 4096;

// Holds the callback off the mixer while the main thread changes it.
class DeviceLock {
public:
    // SDL holds this same lock while it runs the callback, so inside this scope the mixer is not
    // being read. A long hold delays the callback and can be heard as a gap, which is why files
    // are loaded and resampled before a lock is taken.
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};
}  // namespace

SdlAudio::~SdlAudio() {
    FreeAll();
}

// The device goes first: the callback dereferences mixer_, and the mixer reads samples owned by
// music_, fadingMusic_ and clips_, so freeing any of them while the device runs would leave it
// reading freed memory.
void SdlAudio::FreeAll() {
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    mixer_.reset();
    music_.reset();
    fadingMusic_.reset();
    musicLoaded_.clear();
    clips_.clear();
    // SDL counts the inits of a subsystem, so it is quit only to match an init made here.
    if (ownsAudioSubsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsAudioSubsystem_ = false;
    state_ = State::Closed;
}

// Runs on SDL's audio thread and touches nothing of this object but the mixer, which exists before
// the device is unpaused and outlives its closing.
void SdlAudio::Callback(void* self, Uint8* stream, int bytes) {
    Mixer& mixer = *static_cast<SdlAudio*>(self)->mixer_;
    // SDL counts bytes, the mixer frames: 4096 bytes of 16-bit stereo are 4096 / 2 / 2 = 1024
    // frames.
    const auto frames =
        static_cast<std::size_t>(bytes) / sizeof(std::int16_t) / static_cast<std::size_t>(mixer.channels());
    mixer.Mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

// Tries once. The state becomes Failed before the first step, so an early return leaves it there
// and later calls answer false without another attempt or warning.
bool SdlAudio::EnsureOpen() {
    if (state_ != State::Closed)
        return state_ == State::Open;
    state_ = State::Failed;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Sound: no audio: ") + SDL_GetError());
        return false;
    }
    ownsAudioSubsystem_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = kFrequency;
    wanted.format = AUDIO_S16SYS;  // fixed: SDL converts for a device that wants another
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlAudio::Callback;
    wanted.userdata = this;
    // Rate and channel count may come back different from those wanted, so everything after this
    // reads spec_. The sample format is not among the allowed changes, which is what lets the
    // callback and Load treat samples as std::int16_t.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &spec_,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        Log::Warning(std::string("Sound: could not open the audio device: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsAudioSubsystem_ = false;
        return false;
    }
    // A device opens paused, so the callback cannot run until the unpause below; the mixer must be
    // in place by then, and it needs the channel count the device really got.
    mixer_ = std::make_unique<Mixer>(kChannels, spec_.channels);
    // The pause may have been asked for before there was a mixer to tell.
    mixer_->SetMusicPaused(musicPaused_);
    SDL_PauseAudioDevice(device_, 0);
    state_ = State::Open;
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("Sound: mixer open (" + std::to_string(spec_.freq) + " Hz, " + std::to_string(spec_.channels) +
              " channels out, " + std::to_string(kChannels) + " voices, driver " +
              (driver != nullptr ? driver : "?") + ")");
    return true;
}

// Serves both kinds of sound: without `monoRate` a clip at the device's rate, with it a music loop
// in one channel at the file's own rate. Both outputs are written only once the file has been
// read, so the caller uses them only when samples come back.
std::optional<MixerSamples> SdlAudio::Load(const std::string& name, bool& retry, int* channelsOut,
                                           int* monoRate) {
    retry = false;
    std::optional<std::filesystem::path> path = AudioClip::FindFile(name);
    if (!path && arriving_) {
        retry = true;  // not here yet: silent now, looked for again next time
        return std::nullopt;
    }
    if (!path) {
        Log::Warning("Sound clip not found: " + name);
        return std::nullopt;
    }
    auto failed = [&](const std::string& why) -> std::optional<MixerSamples> {
        Log::Warning("Sound clip could not be loaded: " + name + " (" + why + ")");
        return std::nullopt;
    };
    SDL_AudioSpec fileSpec{};
    std::vector<Uint8> bytes;
    if (path->extension() == ".ogg") {
        std::string error;
        std::optional<DecodedSound> sound = DecodeOggVorbis(*path, &error);
        if (!sound)
            return failed(error);
        // The decoder hands over 16-bit samples in the machine's byte order; describing them as a
        // file spec lets them take the same conversion as a WAV.
        fileSpec.format = AUDIO_S16SYS;
        fileSpec.channels = static_cast<Uint8>(sound->channels);
        fileSpec.freq = sound->sampleRate;
        const auto* first = reinterpret_cast<const Uint8*>(sound->samples.data());
        bytes.assign(first, first + sound->samples.size() * sizeof(std::int16_t));
    } else {
        Uint8* data = nullptr;
        Uint32 length = 0;
        if (SDL_LoadWAV(path->string().c_str(), &fileSpec, &data, &length) == nullptr)
            return failed(SDL_GetError());
        // Copied out of SDL's buffer because the conversion below works in place and may need a
        // larger one.
        bytes.assign(data, data + length);
        SDL_FreeWAV(data);
    }
    // Converted once here, so the callback only sums samples of one format; a mono clip stays
    // mono (half a stereo copy), and music keeps its own rate (the mixer steps through it) and
    // one channel, a quarter of the device's size.
    const int channels = monoRate != nullptr || fileSpec.channels == 1 ? 1 : spec_.channels;
    *channelsOut = channels;
    // For music, source and target rate are equal, so the conversion changes at most format and
    // channels.
    const int freq = monoRate != nullptr ? fileSpec.freq : spec_.freq;
    if (monoRate != nullptr)
        *monoRate = fileSpec.freq;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, fileSpec.format, fileSpec.channels, fileSpec.freq, spec_.format, channels,
                          freq) < 0)
        return failed(SDL_GetError());
    const auto length = static_cast<int>(bytes.size());
    // SDL converts in place and may need up to len_mult times the input size on the way. The
    // buffer grows before its address is taken, as growing it later could move it.
    bytes.resize(bytes.size() * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    cvt.buf = bytes.data();
    cvt.len = length;
    // Stands as the result's length when no conversion is needed; otherwise SDL_ConvertAudio
    // overwrites it.
    cvt.len_cvt = cvt.len;
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0)
        return failed(SDL_GetError());
    // Rounds down to whole frames: 4099 bytes of 16-bit stereo give 4099 / 4 = 1024 frames, and
    // the last 3 bytes are dropped.
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(channels);
    const std::size_t frames = static_cast<std::size_t>(cvt.len_cvt) / frameBytes;
    MixerSamples samples(frames * static_cast<std::size_t>(channels));
    std::copy_n(bytes.data(), frames * frameBytes, reinterpret_cast<Uint8*>(samples.data()));
    return samples;
}

// Returns the cached clip, or loads it on first use. A name that failed for good goes into
// missing_, which StartMusic shares, so it is neither looked for nor warned about again; one still
// arriving stays out of it.
SdlAudio::Clip* SdlAudio::Find(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end())
        return &it->second;
    if (missing_.count(name) != 0)
        return nullptr;
    bool retry = false;
    int channels = 0;
    std::optional<MixerSamples> samples = Load(name, retry, &channels);
    if (!samples) {
        if (!retry)
            missing_.insert(name);
        return nullptr;
    }
    // The mixer keeps pointers to these samples while voices play. An unordered_map leaves its
    // elements in place when it grows, so adding clips does not disturb them; erasing one while
    // the device is open would.
    Clip& clip = clips_[name];
    clip.original = std::move(*samples);
    clip.channels = channels;
    return &clip;
}

// Gives the clip's samples resampled for that pitch, made on first use and then kept. When
// resampling fails the original is returned and nothing is cached, so the sound plays at its
// normal pitch and the next request tries again.
const MixerSamples* SdlAudio::Pitched(Clip& clip, int pitchSteps) const {
    if (pitchSteps == kUnitPitchSteps)
        return &clip.original;
    if (auto it = clip.pitched.find(pitchSteps); it != clip.pitched.end())
        return &it->second;
    // Reading the samples as if recorded at rate × pitch and converting back to the device rate
    // plays them faster and higher by exactly that factor.
    int sourceRate = static_cast<int>(std::lround(spec_.freq * pitchSteps / double(kUnitPitchSteps)));
    const auto channels = static_cast<std::size_t>(clip.channels);
    SDL_AudioStream* stream = SDL_NewAudioStream(spec_.format, static_cast<Uint8>(channels), sourceRate,
                                                 spec_.format, static_cast<Uint8>(channels), spec_.freq);
    if (stream == nullptr)
        return &clip.original;
    // Length of the result in whole frames. At pitch 1.5 on a 44100 Hz device sourceRate is 66150,
    // so a clip of 44100 frames becomes 44100 × 44100 / 66150 = 29400 frames.
    const std::size_t frames = clip.original.size() / channels;
    const auto wanted =
        static_cast<std::size_t>(static_cast<double>(frames) * spec_.freq / sourceRate) * channels;
    // SDL's flush keeps back the resampler's last window; trailing silence pushes it out, and the
    // result is cut to the exact length.
    MixerSamples padding(static_cast<std::size_t>(kPaddingFrames) * channels, 0);
    const auto bytesOf = [](const MixerSamples& s) {
        return static_cast<int>(s.size() * sizeof(std::int16_t));
    };
    MixerSamples pitched;
    bool ok = SDL_AudioStreamPut(stream, clip.original.data(), bytesOf(clip.original)) == 0 &&
              SDL_AudioStreamPut(stream, padding.data(), bytesOf(padding)) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        pitched.resize(static_cast<std::size_t>(std::max(SDL_AudioStreamAvailable(stream), 0)) /
                       sizeof(std::int16_t));
        int got = SDL_AudioStreamGet(stream, pitched.data(), bytesOf(pitched));
        ok = got > 0;
        // Rounded down to whole frames, so a stereo copy cannot end on a left sample without its
        // right one.
        std::size_t gotSamples =
            ok ? static_cast<std::size_t>(got) / sizeof(std::int16_t) / channels * channels : 0;
        pitched.resize(std::min(gotSamples, wanted));
    }
    SDL_FreeAudioStream(stream);
    if (!ok || pitched.empty())
        return &clip.original;
    // A std::map does not move its elements either, so the pointer stays good for the mixer while
    // further pitches are added.
    return &clip.pitched.emplace(pitchSteps, std::move(pitched)).first->second;
}

// Does the slow work, loading and resampling, before taking the lock, and hands the mixer a
// pointer into the cache, not a copy.
void SdlAudio::Play(const std::string& name, float volume, float pitch) {
    // Reset first, so that each early return below reports that no voice was used.
    lastChannel_ = -1;
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values.
    if (!(volume > 0.0f) || !(pitch > 0.0f))
        return;
    if (!EnsureOpen())
        return;
    StartMusic();  // waiting for the device, in a browser
    Clip* clip = Find(name);
    if (clip == nullptr)
        return;
    float clamped = std::clamp(pitch, kMinPitch, kMaxPitch);
    // Rounds to the nearest step, 1.234 becoming 123. After the clamp the steps run from 25 to
    // 400, which bounds the copies kept per clip.
    const MixerSamples* samples = Pitched(*clip, static_cast<int>(std::lround(clamped / kPitchStep)));
    int level = static_cast<int>(std::lround(std::min(volume, 1.0f) * Mixer::kMaxVolume));
    DeviceLock lock(device_);
    lastChannel_ = mixer_->Play(samples, level, clip->channels);
}

void SdlAudio::PlayMusic(const std::string& name, float volume) {
    // Stored before anything can return, because the loop may start much later, from Play, Open or
    // SetArriving, and takes its level from here.
    musicLevel_ = std::clamp(volume, 0.0f, 1.0f);
    if (name == musicName_ && name == musicLoaded_ && state_ == State::Open) {
        SetMusicVolume(volume);
        return;
    }
    musicName_ = name;
    StartMusic();
}

bool SdlAudio::Open() {
    if (!EnsureOpen())
        return false;
    StartMusic();
    return true;
}

// Can be called at any time: it does nothing when no loop is asked for, when that loop is already
// loaded, or when its file is known to be missing. Otherwise it starts the loop as soon as device
// and file are both there.
void SdlAudio::StartMusic() {
    if (musicName_.empty() || musicName_ == musicLoaded_ || missing_.count(musicName_) != 0)
        return;
    // The order matters: musicOpensDevice_ is asked first, so that where music may not open the
    // device EnsureOpen is not even tried.
    if (state_ != State::Open && (!musicOpensDevice_ || !EnsureOpen()))
        return;
    bool retry = false;
    int channels = 0, rate = 0;
    std::optional<MixerSamples> samples = Load(musicName_, retry, &channels, &rate);
    if (!samples) {
        if (!retry)
            missing_.insert(musicName_);
        return;
    }
    // The loop before fades out from its own samples; the one before that, which the mixer has
    // just let go, is freed only once the callback can no longer be reading it.
    auto loop = std::make_unique<MixerSamples>(std::move(*samples));
    std::unique_ptr<MixerSamples> released;
    {
        DeviceLock lock(device_);
        // The last argument is how many source frames go by per device frame: a 22050 Hz file on a
        // 44100 Hz device gives 0.5.
        mixer_->SetMusic(loop.get(), static_cast<int>(std::lround(musicLevel_ * Mixer::kMaxVolume)),
                         static_cast<double>(rate) / spec_.freq);
        // Shifts the loops along by one: with B playing, A fading and C new, music_ becomes C,
        // fadingMusic_ B and `released` A. As `released` is declared outside this block, A is
        // freed after the lock is let go.
        released = std::exchange(fadingMusic_, std::exchange(music_, std::move(loop)));
    }
    musicLoaded_ = musicName_;
}

void SdlAudio::SetMusicVolume(float volume) {
    // Remembered even with nothing playing; the next loop starts at this level.
    musicLevel_ = std::clamp(volume, 0.0f, 1.0f);
    if (state_ != State::Open || musicLoaded_.empty())
        return;
    DeviceLock lock(device_);
    mixer_->SetMusicVolume(static_cast<int>(std::lround(musicLevel_ * Mixer::kMaxVolume)));
}

void SdlAudio::StopMusic() {
    // Cleared even without an open device, so a loop still waiting does not start later. The
    // samples in music_ stay, because the mixer reads them during the fade.
    musicName_.clear();
    musicLoaded_.clear();
    if (state_ != State::Open)
        return;
    DeviceLock lock(device_);
    mixer_->SetMusicVolume(0, true);
}

void SdlAudio::SetMusicPaused(bool paused) {
    // Kept for EnsureOpen, which passes it to a mixer made later.
    musicPaused_ = paused;
    if (state_ != State::Open)
        return;
    DeviceLock lock(device_);
    mixer_->SetMusicPaused(paused);
}

float SdlAudio::musicGain() const {
    if (state_ != State::Open)
        return 0;
    DeviceLock lock(device_);
    return mixer_->musicPlaying() ? mixer_->musicGain() / Mixer::kMaxVolume : 0.0f;
}

float SdlAudio::musicVolume() const {
    if (state_ != State::Open)
        return 0;
    DeviceLock lock(device_);
    return mixer_->musicPlaying() ? static_cast<float>(mixer_->musicVolume()) / Mixer::kMaxVolume : 0.0f;
}

void SdlAudio::SetArriving(bool arriving) {
    arriving_ = arriving;
    if (!arriving)
        StartMusic();  // a loop asked for before its file arrived
}

void SdlAudio::StopAll() {
    if (state_ != State::Open)
        return;
    musicName_.clear();
    musicLoaded_.clear();
    DeviceLock lock(device_);
    mixer_->StopAll();
}

void SdlAudio::SetPaused(bool paused) {
    if (state_ != State::Open)
        return;
    DeviceLock lock(device_);
    mixer_->SetPaused(paused);
}

// The voice number is checked against 0 to 31 before the mixer sees it.
const MixerSamples* SdlAudio::voiceSound(int voice) const {
    if (state_ != State::Open || voice < 0 || voice >= kChannels)
        return nullptr;
    DeviceLock lock(device_);
    return mixer_->sound(voice);
}

int SdlAudio::voiceVolume(int voice) const {
    if (state_ != State::Open || voice < 0 || voice >= kChannels)
        return 0;
    DeviceLock lock(device_);
    return mixer_->volume(voice);
}

// Needs no lock: the callback works on the mixer and does not touch the clips_ map itself.
std::size_t SdlAudio::pitchedCopies() const {
    std::size_t count = 0;
    for (const auto& [name, clip] : clips_) count += clip.pitched.size();
    return count;
}

}  // namespace engine::sdl
