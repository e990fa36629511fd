// The mixer's sample maths without a device: sums, volumes, saturation at both ends, sounds that
// end inside a buffer or run across several, a sound started again as it ends, voices given
// way, pausing and stopping.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine {
namespace {

struct Start {
    MixerSamples sound;
    int volume = Mixer::kMaxVolume;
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
    for (const Start& s : c.starts) EXPECT_GE(mixer.Play(&s.sound, s.volume), 0) << c.name;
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

}  // namespace
}  // namespace engine
