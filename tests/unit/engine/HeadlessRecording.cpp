// The headless backend records what the game asks of the device: sounds with their volume and
// pitch, haptics, alerts answered by tests, screenshots refused, reachability and the clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/AlertDialog.h"
#include "engine/device/Device.h"
#include "engine/device/Haptics.h"
#include "engine/device/ScreenCapture.h"

using namespace engine;

namespace {

// Each test gets a reset world, the active backend and one enabled audio source at its defaults.
// The source sits on an object named "sound", which is the name the warning about a disabled
// source ends with.
class Headless : public ::testing::Test {
protected:
    // The reset comes first because it empties the backend's records, so what a test counts is its
    // own; the source is made afterwards, in the new world.
    void SetUp() override {
        World::Reset();
        backend = HeadlessBackend::Active();
        ASSERT_NE(backend, nullptr);
        source = GameObject::Create("sound")->AddComponent<AudioSource>();
    }
    // The listener's volume is static and a test here leaves it at 0.5, which would halve the
    // sounds of whichever test came next.
    void TearDown() override { AudioListener::SetVolume(1); }
    // Frames have a fixed length, so Run(60) is one second of game time however long the test
    // really takes.
    static void Run(int frames) {
        for (int i = 0; i < frames; ++i) World::Get().Step(1.0f / 60);
    }

    // Both pointers are borrowed and never deleted here.
    HeadlessBackend* backend = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(Headless, OneShotCarriesVolumeScaleAndPitch) {
    // Stepping first makes the expected frame number 2, which a record left at zero would not
    // match.
    Run(2);
    source->volume = 0.5f;
    source->pitch = 1.2f;
    source->PlayOneShot({"sounds/tap_1", 0.3f}, 0.8f);
    // Lowered only after the first play: that sound must keep 0.5 * 0.8 = 0.4, the volume when it
    // was asked for, while the second gets 0.5 * 0.5 = 0.25.
    AudioListener::SetVolume(0.5f);
    source->PlayOneShot({"sounds/tap_2", 0.3f});

    std::vector<HeadlessBackend::Sound> sounds = backend->TakeSounds();
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].clip, "sounds/tap_1");
    EXPECT_FLOAT_EQ(sounds[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(sounds[0].pitch, 1.2f);
    EXPECT_EQ(sounds[0].frame, 2);
    EXPECT_FLOAT_EQ(sounds[1].volume, 0.25f);
    EXPECT_TRUE(backend->TakeSounds().empty());  // a take forgets what it returned
}

TEST_F(Headless, MutedOrDisabledSourcesAskForNothing) {
    source->mute = true;
    source->PlayOneShot({"sounds/win", 1});
    // Unmuted again so that being disabled is the only thing that can silence the next play.
    source->mute = false;
    source->SetEnabled(false);
    std::uint64_t mark = Log::Mark();
    source->PlayOneShot({"sounds/win", 1});
    EXPECT_TRUE(backend->TakeSounds().empty());
    EXPECT_TRUE(Log::Contains(mark, "AudioSource.PlayOneShot: cannot play a disabled audio source on sound"));
}

TEST_F(Headless, LoopingSourceStartsItsClipAgainEachTimeItEnds) {
    // Half a second is 30 frames of Run.
    source->clip = {"sounds/music", 0.5f};
    source->loop = true;
    source->Play();
    Run(60);  // one second: started at 0, again at 0.5 and 1.0
    EXPECT_EQ(backend->TakeSounds().size(), 3u);
    EXPECT_TRUE(source->isPlaying());
    // The starts so far have been taken, so an empty list after another second means that none
    // followed the stop.
    source->Stop();
    Run(60);
    EXPECT_TRUE(backend->TakeSounds().empty());

    source->loop = false;
    source->Play();
    // One frame more than the clip's 30, so that rounding in the summed frame times cannot leave
    // it just short of its end.
    Run(31);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(backend->TakeSounds().size(), 1u);
}

TEST_F(Headless, HapticsCarryTheirPatternsDurationAndStrength) {
    Haptics::Play(HapticPattern::LightImpact);
    Haptics::Vibrate(Haptics::kLightDurationSeconds, Haptics::kMediumStrength);
    // Both values are beyond the limits: 10 s must come out as 5 and strength 3 as 1.
    Haptics::Vibrate(10, 3);
    std::vector<HeadlessBackend::Haptic> haptics = backend->TakeHaptics();
    ASSERT_EQ(haptics.size(), 3u);
    EXPECT_EQ(haptics[0].request.pattern, HapticPattern::LightImpact);
    // Play was given only the pattern, so the duration and strength must have been filled in from
    // it.
    EXPECT_FLOAT_EQ(haptics[0].request.durationSeconds, 0.02f);
    EXPECT_FLOAT_EQ(haptics[0].request.strength, 0.4f);
    EXPECT_EQ(haptics[1].request.pattern, HapticPattern::Vibrate);
    EXPECT_FLOAT_EQ(haptics[1].request.strength, Haptics::kMediumStrength);
    EXPECT_FLOAT_EQ(haptics[2].request.durationSeconds, 5.0f);
    EXPECT_FLOAT_EQ(haptics[2].request.strength, 1.0f);
    EXPECT_STREQ(Haptics::Name(haptics[0].request.pattern), "LightImpact");
}

// One way to end an alert, with the callbacks it must run, in order.
struct AlertAnswer {
    const char* name;
    bool press;  // false: dismissed without a button
    // Not looked at when press is false.
    AlertButton button;
    std::vector<std::string> journal;
};

// Lets gtest print a case by its name in place of the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const AlertAnswer& a) {
    return out << a.name;
}

// Headless is already a Test, so only the parameter interface is added; TestWithParam would bring
// in a second Test base.
class AlertAnswers : public Headless, public ::testing::WithParamInterface<AlertAnswer> {};

TEST_P(AlertAnswers, RunTheButtonThenTheDismissal) {
    std::vector<std::string> journal;
    AlertDialog::Show({.title = "Privacy",
                       .message = "Accept?",
                       .positiveLabel = "OK",
                       .neutralLabel = "Privacy Policy",
                       .onPositive = [&] { journal.push_back("positive"); },
                       .onNeutral = [&] { journal.push_back("neutral"); },
                       .onDismiss = [&] { journal.push_back("dismiss"); }});
    ASSERT_EQ(backend->pendingAlerts().size(), 1u);
    EXPECT_EQ(backend->pendingAlerts().front().title, "Privacy");
    EXPECT_TRUE(journal.empty());  // showing never waits for an answer

    const AlertAnswer& answer = GetParam();
    EXPECT_TRUE(answer.press ? backend->PressAlertButton(answer.button) : backend->DismissAlert());
    EXPECT_EQ(journal, answer.journal);
    EXPECT_TRUE(backend->pendingAlerts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, AlertAnswers,
    ::testing::Values(AlertAnswer{"Positive", true, AlertButton::Positive, {"positive", "dismiss"}},
                      AlertAnswer{"Neutral", true, AlertButton::Neutral, {"neutral", "dismiss"}},
                      AlertAnswer{"Dismissed", false, AlertButton::Positive, {"dismiss"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Headless, AlertShownAgainFromItsDismissalWaitsAnew) {
    bool accepted = false;
    AlertRequest request{.title = "Privacy", .neutralLabel = "Privacy Policy"};
    request.onPositive = [&] { accepted = true; };
    // The request is copied into the lambda before onDismiss is assigned, so the alert shown again
    // has the positive callback but no dismissal callback of its own. The flag is captured by
    // reference, so both showings set the same one.
    request.onDismiss = [&, request]() {
        if (!accepted)
            AlertDialog::Show(request);
    };
    AlertDialog::Show(request);
    EXPECT_TRUE(backend->PressAlertButton(AlertButton::Neutral));
    // One, not none or two: the answered alert is gone and the one its dismissal showed is left
    // waiting.
    EXPECT_EQ(backend->pendingAlerts().size(), 1u);
    EXPECT_TRUE(backend->PressAlertButton(AlertButton::Positive));
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(backend->pendingAlerts().empty());
    EXPECT_EQ(backend->alertsShown(), 2);
    // With nothing pending a press is refused.
    EXPECT_FALSE(backend->PressAlertButton(AlertButton::Positive));
}

TEST_F(Headless, NeutralPressNeedsANeutralButton) {
    AlertDialog::Show({.title = "Notice"});
    // No neutral label was given, so the press is refused and the alert stays pending, unanswered.
    EXPECT_FALSE(backend->PressAlertButton(AlertButton::Neutral));
    EXPECT_EQ(backend->pendingAlerts().size(), 1u);
}

TEST_F(Headless, ScreenshotsAreRefusedAfterMakingTheFolder) {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "shelf_engine_tests" / "screenshots";
    // A folder left by an earlier run would make the directory check below pass by itself.
    std::filesystem::remove_all(folder);
    std::uint64_t mark = Log::Mark();
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot(folder / "SA" / "Screenshots" / "ShelfCrew_0.png"));
    EXPECT_TRUE(Log::Contains(mark, "screenshot: not available headless"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "SA" / "Screenshots"));
    // The request is recorded although it was refused.
    EXPECT_EQ(backend->TakeScreenshots().size(), 1u);
    std::filesystem::remove_all(folder);
}

TEST_F(Headless, ReachabilityIsWhatTheTestSets) {
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::ReachableViaLocalArea);
    backend->SetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::NotReachable);
}

TEST_F(Headless, ClockFollowsRealFrameTimeFromAFixedEpoch) {
    // With scaled time standing still, the 90 frames can only show up as real time: 90 / 60 = 1.5
    // s.
    Time::SetTimeScale(0);
    Run(90);
    auto elapsed =
        backend->WallClockUtc() - std::chrono::system_clock::time_point(HeadlessBackend::kDefaultEpoch);
    // Rounded because 90 float steps of 1/60 need not add up to exactly 1.5 s.
    EXPECT_EQ(std::chrono::round<std::chrono::milliseconds>(elapsed), std::chrono::milliseconds(1500));
}

TEST_F(Headless, WorldResetForgetsEverything) {
    source->PlayOneShot({"sounds/tap_1", 0});
    Haptics::Play(HapticPattern::Success);
    AlertDialog::Show({.title = "Left over"});
    backend->SetReachability(NetworkReachability::NotReachable);
    // The backend pointer fetched before the reset is used after it, so the reset must empty that
    // same object, not replace it.
    World::Reset();
    EXPECT_TRUE(backend->sounds().empty());
    EXPECT_TRUE(backend->haptics().empty());
    EXPECT_TRUE(backend->pendingAlerts().empty());
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::ReachableViaLocalArea);
}

}  // namespace
