// The voices' sum, a block at a time in 32 bits so that loud overlaps saturate instead of
// wrapping round.
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Samples per block: the callback runs on the audio thread, which must not allocate.
constexpr std::size_t kBlockSamples = 1024;
}  // namespace

// `voices` must not be negative, as the cast would turn it into a huge count; 0 is allowed and
// makes Play return -1. At least one channel keeps the division in Mix valid.
Mixer::Mixer(int voices, int channels)
    : channels_(std::max(channels, 1)), voices_(static_cast<std::size_t>(voices)) {}

// Returns the index of the voice used. The voice keeps the pointer, not the samples, so `sound`
// must stay alive and unchanged while it plays.
int Mixer::Play(const MixerSamples* sound, int volume, int soundChannels) {
    if (sound == nullptr || voices_.empty())
        return -1;
    // Takes the first idle voice, or else cuts the oldest one: `started` comes from a growing
    // counter, so among voices started 7th, 5th and 9th the 5th gives way.
    auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.playing; });
    if (free == voices_.end())
        free = std::min_element(voices_.begin(), voices_.end(),
                                [](const Voice& a, const Voice& b) { return a.started < b.started; });
    *free = Voice{.sound = sound,
                  .position = 0,
                  .volume = std::clamp(volume, 0, kMaxVolume),
                  .mono = soundChannels == 1 && channels_ > 1,
                  .playing = true,
                  .paused = false,
                  .started = ++starts_};
    return static_cast<int>(free - voices_.begin());
}

void Mixer::StopAll() {
    for (Voice& v : voices_) v.playing = false;
    music_ = {};
    fading_ = {};
}

void Mixer::SetPaused(bool paused) {
    // Marks only the voices playing at this moment; the music is held through paused_ instead,
    // which Mix tests.
    for (Voice& v : voices_) v.paused = paused && v.playing;
    paused_ = paused;
}

void Mixer::SetMusic(const MixerSamples* loop, int volume, double step) {
    // There is room for a single outgoing loop, so a change made during a fade drops the older one
    // at once.
    fading_ = {};
    if (loop != nullptr && music_.sound != nullptr) {
        fading_ = music_;  // no cut: the old loop eases out under the new one
        Ease(fading_, 0, true);
    }
    music_ = {};
    // Nothing playable means silence at once, outgoing loop included. MixMusic indexes the loop
    // without a test, so an empty one must not get past here; the negated comparison also stops a
    // NaN step.
    if (loop == nullptr || loop->empty() || !(step > 0)) {
        fading_ = {};
        return;
    }
    music_.sound = loop;
    music_.rate = step;
    SetMusicVolume(volume);
}

void Mixer::SetMusicVolume(int volume, bool stop) {
    if (music_.sound != nullptr)
        Ease(music_, volume, stop);
}

void Mixer::Ease(Music& m, int volume, bool stop) {
    m.target = std::clamp(stop ? 0 : volume, 0, kMaxVolume);
    m.stopping = stop;
    // The step follows from the distance still to go, so a ramp takes kMusicRampFrames frames
    // however far it goes: from 100 to 40 each frame moves 60 / kMusicRampFrames. A change in
    // mid-ramp starts at the gain reached, without a jump.
    m.step = std::fabs(static_cast<float>(m.target) - m.gain) / kMusicRampFrames;
}

void Mixer::MixMusic(Music& m, std::int32_t* sum, std::size_t count, std::size_t channels) {
    const auto target = static_cast<float>(m.target);
    const MixerSamples& loop = *m.sound;
    const auto size = static_cast<double>(loop.size());
    for (std::size_t i = 0; i < count; i += channels) {
        // min and max stop the gain exactly on the target; otherwise it could overshoot and swing
        // around it.
        if (m.gain < target)
            m.gain = std::min(m.gain + m.step, target);
        else if (m.gain > target)
            m.gain = std::max(m.gain - m.step, target);
        const auto at = static_cast<std::size_t>(m.position);
        const double between = m.position - static_cast<double>(at);
        const std::size_t next = at + 1 < loop.size() ? at + 1 : 0;  // the last sample leads into the first
        // Linear interpolation between neighbours: position 10.25 between samples 100 and 200
        // gives 125. The one value then goes to all channels of the frame.
        const double sample = loop[at] + (loop[next] - loop[at]) * between;
        const auto value = static_cast<std::int32_t>(std::lround(sample * m.gain / kMaxVolume));
        for (std::size_t c = 0; c < channels; ++c) sum[i + c] += value;
        m.position += m.rate;
        // Subtracting keeps the fraction across the seam: 1000.1 in a loop of 1000 goes on at 0.1.
        // Once is enough only while the rate does not exceed the loop's length.
        if (m.position >= size)
            m.position -= size;
    }
    // Empties the slot when the fade-out is over. This waits until the block is done because the
    // loop above still reads through m.sound.
    if (m.stopping && m.gain <= 0)
        m = {};
}

void Mixer::Mix(std::int16_t* out, std::size_t frames) {
    const auto channels = static_cast<std::size_t>(channels_);
    const std::size_t blockFrames = std::max<std::size_t>(kBlockSamples / channels, 1);
    std::array<std::int32_t, kBlockSamples> sum;
    for (std::size_t done = 0; done < frames;) {
        // Counts samples, not frames: 1200 stereo frames go through as blocks of 512, 512 and 176
        // frames, or 1024, 1024 and 352 samples.
        const std::size_t count = std::min(blockFrames, frames - done) * channels;
        std::fill_n(sum.begin(), count, 0);
        for (Voice& v : voices_) {
            if (!v.playing || v.paused)
                continue;
            const std::size_t perSample = v.mono ? channels : 1;
            // Counted in the sound's own samples: a full stereo block takes 512 from a mono sound,
            // or the 100 that are left, after which the voice adds nothing more.
            const std::size_t take = std::min(count / perSample, v.sound->size() - v.position);
            const std::int16_t* in = v.sound->data() + v.position;
            for (std::size_t i = 0; i < take; ++i) {
                const std::int32_t value = in[i] * v.volume / kMaxVolume;
                for (std::size_t c = 0; c < perSample; ++c) sum[i * perSample + c] += value;
            }
            v.position += take;
            // Hands the voice back to Play, which looks for one that is not playing.
            if (v.position >= v.sound->size())
                v.playing = false;
        }
        for (Music* m : {&fading_, &music_}) {
            // Held music skips MixMusic altogether, so its position and its volume ramp both
            // resume where they stopped.
            if (m->sound != nullptr && !paused_ && !musicPaused_)
                MixMusic(*m, sum.data(), count, channels);
        }
        // Clamping waits for the full sum: 30000 + 20000 becomes 32767. The output is overwritten,
        // not added to, so silence is written when nothing plays.
        for (std::size_t i = 0; i < count; ++i)
            out[done * channels + i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(
                sum[i], std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
        done += count / channels;
    }
}

}  // namespace engine
