// The music's loop order, switch and ducking, kept across scenes: a level reloaded keeps its loop
// playing where it was.
#include "presentation/MusicPlayer.h"

#include <algorithm>
#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/backend/Backend.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/GamePause.h"
#include "framework/Preferences.h"
#include "framework/SA.h"

namespace {

struct State {
    int loop = 0;
    int level = -1;            // the level the loop was chosen for
    double playedSeconds = 0;  // of the current loop, paused time excluded
    bool playing = false;      // the backend was asked for music and not told to stop
    float gain = 0;
    std::array<float, MusicPlayer::kLoops> lengths{};  // seconds; read on first use, 0 unknown
    std::array<bool, MusicPlayer::kLoops> measured{};
};

State state;

float LoopSeconds(int index) {
    auto i = static_cast<std::size_t>(index);
    if (!state.measured[i]) {
        // Asked again while unknown: in the browser the file arrives after the first board.
        state.lengths[i] = engine::AudioClip::Load(MusicPlayer::LoopName(index)).lengthSeconds;
        state.measured[i] = state.lengths[i] > 0;
    }
    return state.lengths[i];
}

void Next() {
    state.loop = (state.loop + 1) % MusicPlayer::kLoops;
    state.playedSeconds = 0;
    if (state.playing)
        engine::Backend::Current().PlayMusic(MusicPlayer::LoopName(state.loop), state.gain);
}

}  // namespace

std::string MusicPlayer::LoopName(int index) {
    return "sounds/music_" + std::to_string(index + 1);
}

float MusicPlayer::gain() {
    return state.playing ? state.gain : 0.0f;
}

int MusicPlayer::loop() {
    return state.loop;
}

[[maybe_unused]] const bool kResetsWithWorld = engine::World::ResetsWith(&MusicPlayer::ResetForTests);

void MusicPlayer::ResetForTests() {
    state = {};
}

void MusicPlayer::Start() {
    const int level = StandardAssets::SA::GetLevel();
    if (state.level < 0) {
        state.loop = (level % kLoops + kLoops) % kLoops;
    } else if (level != state.level) {
        Next();
    }
    state.level = level;
}

void MusicPlayer::Update() {
    engine::Backend& backend = engine::Backend::Current();
    if (!StandardAssets::Preferences::Current().music) {
        if (state.playing)
            backend.StopMusic();
        state.playing = false;
        return;
    }
    const bool ducked = engine::Time::unscaledTime() < engine::AudioListener::effectsEndAt();
    const float target = kVolume * (ducked ? kDuckedShare : 1.0f);
    if (!state.playing) {
        state.gain = target;
        state.playing = true;
        state.playedSeconds = 0;
        backend.PlayMusic(LoopName(state.loop), state.gain);
        return;
    }
    if (StandardAssets::GamePause::IsPaused())
        return;  // held with the game
    const float dt = engine::Time::unscaledDeltaTime();
    state.playedSeconds += dt;
    if (float length = LoopSeconds(state.loop); length > 0 && state.playedSeconds >= length)
        Next();
    const float range = kVolume * (1.0f - kDuckedShare);
    const float rate = range / (target < state.gain ? kDuckSeconds : kRecoverSeconds);
    const float eased = target < state.gain ? std::max(target, state.gain - rate * dt)
                                            : std::min(target, state.gain + rate * dt);
    if (eased != state.gain) {
        state.gain = eased;
        backend.SetMusicVolume(state.gain);
    }
}
