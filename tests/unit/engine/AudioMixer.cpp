// The mixer's sample maths without a device: sums, volumes, saturation at both ends, sounds that
// end inside a buffer or run across several, mono sounds on every channel, a sound started again as it ends,
// voices given way, pausing and stopping.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine {
namespace {

struct Start {
    MixerSamples sound;
    int volume = Mixer::kMaxVolume;
    int channels = 0;  // 1: a mono sound; 0: in the mixer's channels
};

struct MixCase {
    std::string name;
    int channels;
    std::vector<Start> starts;           // all started before the first buffer
    std::vector<std::size_t> buffers;    // frames asked of each Mix call
    std::vector<std::int16_t> expected;  // every buffer's samples, one after the other
    std::vector<bool> playingAfter;      // per start, in order
};

std::vector<std::int16_t> Played(const MixCase& c, Mixer& mixer) {
    for (const Start& s : c.starts) EXPECT_GE(mixer.Play(&s.sound, s.volume, s.channels), 0) << c.name;
    std::vector<std::int16_t> out;
    for (std::size_t frames : c.buffers) {
        std::vector<std::int16_t> buffer(frames * static_cast<std::size_t>(c.channels), 0x5555);
        mixer.Mix(buffer.data(), frames);
        out.insert(out.end(), buffer.begin(), buffer.end());
    }
    return out;
}

TEST(AudioMixer, MixesATableOfCases) {
    constexpr int kHalf = Mixer::kMaxVolume / 2;
    const std::vector<MixCase> cases = {
        {"nothing playing is silence", 2, {}, {3}, {0, 0, 0, 0, 0, 0}, {}},
        {"one sound at full volume is copied", 1, {{{100, -200, 300}}}, {3}, {100, -200, 300}, {false}},
        {"two sounds add", 1, {{{100, 200, -300}}, {{10, -20, 30}}}, {3}, {110, 180, -270}, {false, false}},
        {"half volume halves, towards zero",
         1,
         {{{101, -101, 7, -7}, kHalf}},
         {4},
         {50, -50, 3, -3},
         {false}},
        {"zero volume is silent", 1, {{{1000, 1000}, 0}}, {2}, {0, 0}, {false}},
        {"volumes apply per voice",
         1,
         {{{1000}, kHalf}, {{1000}, Mixer::kMaxVolume / 4}},
         {1},
         {750},
         {false, false}},
        {"the sum saturates high instead of wrapping",
         1,
         {{{30000, 32767, 20000}}, {{30000, 32767, 20000}}},
         {3},
         {32767, 32767, 32767},
         {false, false}},
        {"the sum saturates low instead of wrapping",
         1,
         {{{-30000, -32768}}, {{-30000, -32768}}, {{-30000, -32768}}},
         {2},
         {-32768, -32768},
         {false, false, false}},
        {"a loud pair and a quiet opposite sum before saturating",
         1,
         {{{30000}}, {{30000}}, {{-30000}}},
         {1},
         {30000},
         {false, false, false}},
        {"a sound ending mid-buffer leaves silence after it", 1, {{{5, 6}}}, {4}, {5, 6, 0, 0}, {false}},
        {"a sound runs on across buffers of any size",
         1,
         {{{1, 2, 3, 4, 5, 6, 7}}},
         {2, 3, 1, 4},
         {1, 2, 3, 4, 5, 6, 7, 0, 0, 0},
         {false}},
        {"a sound longer than the buffers keeps playing", 1, {{{1, 2, 3, 4}}}, {2}, {1, 2}, {true}},
        {"stereo frames keep their channels",
         2,
         {{{100, -100, 200, -200}}, {{1, 2}}},
         {3},
         {101, -98, 200, -200, 0, 0},
         {false, false}},
        {"a mono sound plays on every channel, under a stereo one",
         2,
         {{{10, -20, 30}, Mixer::kMaxVolume, 1}, {{1, 2, 3, 4}}},
         {2, 2},
         {11, 12, -17, -16, 30, 30, 0, 0},
         {false, false}},
        {"a mono sound at half volume on three channels, across buffers",
         3,
         {{{100, -101}, kHalf, 1}},
         {1, 2},
         {50, 50, 50, -50, -50, -50, 0, 0, 0},
         {false}},
        {"a mono sound longer than the buffer keeps playing",
         2,
         {{{7, 8, 9}, Mixer::kMaxVolume, 1}},
         {2},
         {7, 7, 8, 8},
         {true}},
        {"a mono sound across the stereo mixer's blocks",
         2,
         {{MixerSamples(700, 5), Mixer::kMaxVolume, 1}},
         {701},
         [] {
             std::vector<std::int16_t> v(1402, 5);
             v[1400] = v[1401] = 0;
             return v;
         }(),
         {false}},
        {"a sound longer than one block of the mixer",
         1,
         {{MixerSamples(3000, 1000)}, {MixerSamples(1500, 2000)}},
         {2999, 2},
         [] {
             std::vector<std::int16_t> v(3001, 1000);
             for (std::size_t i = 0; i < 1500; ++i) v[i] = 3000;
             v[3000] = 0;
             return v;
         }(),
         {false, false}},
    };
    for (const MixCase& c : cases) {
        Mixer mixer(4, c.channels);
        EXPECT_EQ(Played(c, mixer), c.expected) << c.name;
        for (std::size_t i = 0; i < c.playingAfter.size(); ++i)
            EXPECT_EQ(mixer.playing(static_cast<int>(i)), c.playingAfter[i]) << c.name << ", sound " << i;
    }
}

TEST(AudioMixer, ASoundStartedAgainAsItEndsPlaysBackToBack) {
    // How a looping source sounds: it asks for its clip again each time the clip's length passes.
    const MixerSamples sound{1, 2, 3};
    Mixer mixer(2, 1);
    std::vector<std::int16_t> heard;
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(mixer.Play(&sound, Mixer::kMaxVolume), 0) << "the voice it ended on is free again";
        std::vector<std::int16_t> buffer(3);
        mixer.Mix(buffer.data(), buffer.size());
        heard.insert(heard.end(), buffer.begin(), buffer.end());
    }
    EXPECT_EQ(heard, (std::vector<std::int16_t>{1, 2, 3, 1, 2, 3, 1, 2, 3}));
}

TEST(AudioMixer, VoicesGoToTheLowestFreeThenTheOldestGivesWay) {
    const MixerSamples a{1, 1, 1, 1}, b{10, 10, 10, 10}, c{100, 100, 100, 100};
    Mixer mixer(2, 1);
    EXPECT_EQ(mixer.Play(&a, 128), 0);
    EXPECT_EQ(mixer.Play(&b, 64), 1);
    EXPECT_EQ(mixer.Play(&c, 128), 0) << "a started first";
    EXPECT_EQ(mixer.sound(0), &c);
    EXPECT_EQ(mixer.volume(1), 64);
    std::int16_t out[2];
    mixer.Mix(out, 2);
    EXPECT_EQ(out[0], 105);
    EXPECT_EQ(mixer.Play(&a, 128), 1) << "now b is the oldest";
    EXPECT_EQ(mixer.Play(nullptr, 128), -1);
    EXPECT_EQ(Mixer(0, 1).Play(&a, 128), -1);
}

TEST(AudioMixer, PausingHoldsEveryVoiceWhereItIsAndStoppingEndsThem) {
    const MixerSamples sound{1, 2, 3, 4};
    Mixer mixer(2, 1);
    mixer.Play(&sound, Mixer::kMaxVolume);
    std::int16_t out[2];
    mixer.Mix(out, 1);
    mixer.SetPaused(true);
    mixer.Mix(out, 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    EXPECT_TRUE(mixer.playing(0)) << "a paused voice still holds its sound";
    const MixerSamples other{50, 50};
    EXPECT_EQ(mixer.Play(&other, Mixer::kMaxVolume), 1);
    mixer.Mix(out, 1);
    EXPECT_EQ(out[0], 50) << "a sound started while paused plays";
    mixer.SetPaused(false);
    mixer.Mix(out, 2);
    EXPECT_EQ(out[0], 2 + 50);
    EXPECT_EQ(out[1], 3);
    mixer.StopAll();
    mixer.Mix(out, 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_FALSE(mixer.playing(0));
    EXPECT_FALSE(mixer.playing(1));
    EXPECT_EQ(mixer.sound(0), &sound) << "a voice keeps naming what it played";
}

// The music loop: round and round across buffers, its gain eased in steps no bigger than one
// ramp allows (no zipper, no click at the start), ducked and restored, held while paused, and
// ended only once it has faded out.
TEST(AudioMixerMusic, LoopsSeamlesslyAndRampsItsGain) {
    constexpr int kFrames = Mixer::kMusicRampFrames;
    Mixer mixer(2, 1);
    MixerSamples loop(3000);
    for (std::size_t i = 0; i < loop.size(); ++i) loop[i] = static_cast<std::int16_t>(1000 + i % 7);
    mixer.SetMusic(&loop, Mixer::kMaxVolume);
    std::vector<std::int16_t> out(static_cast<std::size_t>(kFrames) * 4);
    mixer.Mix(out.data(), out.size());

    // Rising from silence by at most one ramp step per frame, then full.
    const double step = 1007.0 / kFrames + 1;
    EXPECT_LE(std::abs(out[0]), 2);
    for (std::size_t i = 1; i < static_cast<std::size_t>(kFrames); ++i)
        ASSERT_LE(std::abs(out[i] - out[i - 1]), step + 7) << "frame " << i;
    for (std::size_t i = kFrames; i < out.size(); ++i)
        ASSERT_EQ(out[i], loop[i % loop.size()]) << "frame " << i << " (the loop starts again after its end)";
    EXPECT_EQ(mixer.musicGain(), Mixer::kMaxVolume);

    // Ducked to a quarter: eased down, never a jump.
    mixer.SetMusicVolume(Mixer::kMaxVolume / 4);
    std::vector<std::int16_t> ducked(static_cast<std::size_t>(kFrames) + 100);
    mixer.Mix(ducked.data(), ducked.size());
    for (std::size_t i = 1; i < ducked.size(); ++i) ASSERT_LE(std::abs(ducked[i] - ducked[i - 1]), 20) << i;
    EXPECT_NEAR(ducked.back(), 251, 3);
    EXPECT_EQ(mixer.musicVolume(), Mixer::kMaxVolume / 4);

    // Paused, with everything or alone: silence, and the loop resumes where it stood.
    std::vector<std::int16_t> before(1);
    mixer.Mix(before.data(), 1);
    for (bool alone : {false, true}) {
        (alone ? mixer.SetMusicPaused(true) : mixer.SetPaused(true));
        std::vector<std::int16_t> held(64);
        mixer.Mix(held.data(), held.size());
        EXPECT_EQ(held, std::vector<std::int16_t>(64, 0)) << alone;
        (alone ? mixer.SetMusicPaused(false) : mixer.SetPaused(false));
    }
    std::vector<std::int16_t> after(1);
    mixer.Mix(after.data(), 1);
    EXPECT_LE(std::abs(after[0] - before[0]), 2) << "the next sample, not a jump";

    // Stopping fades out and then frees the music.
    mixer.SetMusicVolume(0, true);
    EXPECT_TRUE(mixer.musicPlaying());
    std::vector<std::int16_t> tail(static_cast<std::size_t>(kFrames) + 10);
    mixer.Mix(tail.data(), tail.size());
    EXPECT_LE(std::abs(tail.front()), 252);
    EXPECT_EQ(tail.back(), 0);
    EXPECT_FALSE(mixer.musicPlaying());
}

// A loop at half the device's rate: every second frame between two samples, and the last sample
// eased into the first as the loop comes round.
TEST(AudioMixerMusic, StepsThroughALoopOfAnotherRateAcrossItsSeam) {
    Mixer mixer(1, 2);
    MixerSamples loop{0, 1000, 2000, 3000};
    mixer.SetMusic(&loop, Mixer::kMaxVolume, 0.5);
    std::vector<std::int16_t> warm(static_cast<std::size_t>(Mixer::kMusicRampFrames) * 2);
    mixer.Mix(warm.data(), Mixer::kMusicRampFrames);  // 2048 frames: 1024 samples, 256 loops
    std::vector<std::int16_t> out(20);
    mixer.Mix(out.data(), 10);
    EXPECT_EQ(out, (std::vector<std::int16_t>{0,    0,    500,  500,  1000, 1000, 1500, 1500, 2000, 2000,
                                              2500, 2500, 3000, 3000, 1500, 1500, 0,    0,    500,  500}));
}

// The next loop takes over without a cut: the old one fades out under the new one fading in.
TEST(AudioMixerMusic, TheNextLoopCrossfadesInsteadOfCutting) {
    Mixer mixer(1, 1);
    MixerSamples first(100, 8000);
    MixerSamples second(100, -8000);
    mixer.SetMusic(&first, Mixer::kMaxVolume);
    std::vector<std::int16_t> out(static_cast<std::size_t>(Mixer::kMusicRampFrames) * 3);
    mixer.Mix(out.data(), Mixer::kMusicRampFrames);
    ASSERT_EQ(out[Mixer::kMusicRampFrames - 1], 8000);
    mixer.SetMusic(&second, Mixer::kMaxVolume);
    mixer.Mix(out.data(), out.size());
    std::int16_t previous = 8000;
    for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_LE(std::abs(out[i] - previous), 2 * 8000 / Mixer::kMusicRampFrames + 2) << "frame " << i;
        previous = out[i];
    }
    EXPECT_EQ(out.back(), -8000);
}

// Effects sum over the music and saturate together; StopAll and a null loop end it at once.
TEST(AudioMixerMusic, SumsWithEffectsAndStops) {
    Mixer mixer(2, 2);
    MixerSamples loop(8, 30000);
    MixerSamples effect(4, 10000);
    mixer.SetMusic(&loop, Mixer::kMaxVolume);
    std::vector<std::int16_t> warm(static_cast<std::size_t>(Mixer::kMusicRampFrames) * 2);
    mixer.Mix(warm.data(), Mixer::kMusicRampFrames);
    mixer.Play(&effect, Mixer::kMaxVolume);
    std::vector<std::int16_t> out(8);
    mixer.Mix(out.data(), 4);
    EXPECT_EQ(out, (std::vector<std::int16_t>{32767, 32767, 32767, 32767, 30000, 30000, 30000, 30000}));
    mixer.StopAll();
    EXPECT_FALSE(mixer.musicPlaying());
    mixer.SetMusic(&loop, Mixer::kMaxVolume);
    mixer.SetMusic(nullptr, Mixer::kMaxVolume);
    EXPECT_FALSE(mixer.musicPlaying());
    mixer.Mix(out.data(), 4);
    EXPECT_EQ(out, std::vector<std::int16_t>(8, 0));
}

}  // namespace
}  // namespace engine
