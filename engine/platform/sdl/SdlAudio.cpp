// SDL2_mixer playback: lazy mixer, clip cache, pitch by resampling, volume per channel.
#include "engine/platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine::sdl {

namespace {
constexpr int kChunkBytes = 1024;
constexpr int kUnitPitchSteps = 100;  // pitch 1 in steps of kPitchStep
constexpr int kPaddingFrames = 4096;
}  // namespace

SdlAudio::~SdlAudio() {
    FreeAll();
}

void SdlAudio::FreeAll() {
    if (state_ == State::Open) {
        Mix_HaltChannel(-1);
        for (auto& [name, clip] : clips_) {
            for (auto& [steps, sample] : clip.pitched) Mix_FreeChunk(sample->chunk);
            if (clip.original != nullptr)
                Mix_FreeChunk(clip.original);
        }
        Mix_CloseAudio();
    }
    clips_.clear();
    if (ownsAudioSubsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsAudioSubsystem_ = false;
    state_ = State::Closed;
}

bool SdlAudio::EnsureOpen() {
    if (state_ != State::Closed)
        return state_ == State::Open;
    state_ = State::Failed;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Sound: no audio: ") + SDL_GetError());
        return false;
    }
    ownsAudioSubsystem_ = true;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkBytes) != 0) {
        Log::Warning(std::string("Sound: could not open the mixer: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsAudioSubsystem_ = false;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    Mix_QuerySpec(&deviceFrequency_, &deviceFormat_, &deviceChannels_);
    state_ = State::Open;
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("Sound: mixer open (" + std::to_string(deviceFrequency_) + " Hz, " +
              std::to_string(deviceChannels_) + " channels out, " + std::to_string(kChannels) +
              " voices, driver " + (driver != nullptr ? driver : "?") + ")");
    return true;
}

SdlAudio::Clip* SdlAudio::Find(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end())
        return &it->second;
    if (missing_.count(name) != 0)
        return nullptr;
    std::optional<std::filesystem::path> path = AudioClip::FindFile(name);
    if (!path) {
        missing_.insert(name);
        Log::Warning("Sound clip not found: " + name);
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path->string().c_str());
    if (chunk == nullptr) {
        missing_.insert(name);
        Log::Warning("Sound clip could not be loaded: " + name + " (" + Mix_GetError() + ")");
        return nullptr;
    }
    Clip& clip = clips_[name];
    clip.original = chunk;
    return &clip;
}

Mix_Chunk* SdlAudio::Pitched(Clip& clip, int pitchSteps) {
    if (pitchSteps == kUnitPitchSteps)
        return clip.original;
    if (auto it = clip.pitched.find(pitchSteps); it != clip.pitched.end())
        return it->second->chunk;
    // Reading the samples as if recorded at rate × pitch and converting back to the device rate
    // plays them faster and higher by exactly that factor.
    int sourceRate = static_cast<int>(std::lround(deviceFrequency_ * pitchSteps / double(kUnitPitchSteps)));
    SDL_AudioStream* stream =
        SDL_NewAudioStream(deviceFormat_, static_cast<Uint8>(deviceChannels_), sourceRate, deviceFormat_,
                           static_cast<Uint8>(deviceChannels_), deviceFrequency_);
    if (stream == nullptr)
        return clip.original;
    auto sample = std::make_unique<Sample>();
    int frameBytes = SDL_AUDIO_BITSIZE(deviceFormat_) / 8 * deviceChannels_;
    std::size_t frames = clip.original->alen / static_cast<Uint32>(frameBytes);
    auto wanted = static_cast<std::size_t>(static_cast<double>(frames) * deviceFrequency_ / sourceRate) *
                  static_cast<std::size_t>(frameBytes);
    // SDL's flush keeps back the resampler's last window; trailing silence pushes it out, and the
    // result is cut to the exact length.
    std::vector<Uint8> padding(static_cast<std::size_t>(kPaddingFrames * frameBytes),
                               SDL_AUDIO_ISSIGNED(deviceFormat_) ? 0 : 0x80);
    bool ok = SDL_AudioStreamPut(stream, clip.original->abuf, static_cast<int>(clip.original->alen)) == 0 &&
              SDL_AudioStreamPut(stream, padding.data(), static_cast<int>(padding.size())) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        sample->bytes.resize(static_cast<std::size_t>(std::max(SDL_AudioStreamAvailable(stream), 0)));
        int got = SDL_AudioStreamGet(stream, sample->bytes.data(), static_cast<int>(sample->bytes.size()));
        ok = got > 0;
        sample->bytes.resize(ok ? std::min(static_cast<std::size_t>(got), wanted) : 0);
    }
    SDL_FreeAudioStream(stream);
    if (ok)
        sample->chunk = Mix_QuickLoad_RAW(sample->bytes.data(), static_cast<Uint32>(sample->bytes.size()));
    if (sample->chunk == nullptr)
        return clip.original;
    Mix_Chunk* chunk = sample->chunk;
    clip.pitched.emplace(pitchSteps, std::move(sample));
    return chunk;
}

int SdlAudio::FreeChannel() const {
    int channel = Mix_GroupAvailable(-1);
    if (channel >= 0)
        return channel;
    // Every voice busy: the oldest sound gives way to the new one.
    channel = Mix_GroupOldest(-1);
    if (channel >= 0)
        Mix_HaltChannel(channel);
    return channel;
}

void SdlAudio::Play(const std::string& name, float volume, float pitch) {
    lastChannel_ = -1;
    if (!(volume > 0.0f) || !(pitch > 0.0f))
        return;
    if (!EnsureOpen())
        return;
    Clip* clip = Find(name);
    if (clip == nullptr)
        return;
    float clamped = std::clamp(pitch, kMinPitch, kMaxPitch);
    Mix_Chunk* chunk = Pitched(*clip, static_cast<int>(std::lround(clamped / kPitchStep)));
    int channel = FreeChannel();
    if (channel < 0)
        return;
    // The volume goes on the free channel before it starts, so no buffer plays at the old level.
    Mix_Volume(channel, static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME)));
    lastChannel_ = Mix_PlayChannel(channel, chunk, 0);
}

void SdlAudio::StopAll() {
    if (state_ == State::Open)
        Mix_HaltChannel(-1);
}

void SdlAudio::SetPaused(bool paused) {
    if (state_ != State::Open)
        return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

std::size_t SdlAudio::pitchedCopies() const {
    std::size_t count = 0;
    for (const auto& [name, clip] : clips_) count += clip.pitched.size();
    return count;
}

}  // namespace engine::sdl
