// The background music driven headless: its switch saved and read back, started with the level,
// held by every pause and resumed, ducked under sound effects, the next loop at the next level,
// and nothing at all while it is switched off.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Application.h"
#include "framework/GamePause.h"
#include "framework/Preferences.h"
#include "presentation/MusicPlayer.h"
#include "tests/fixtures/TempDir.h"
#include "tests/support/TestGame.h"

using nlohmann::json;

namespace {

// Boots whole games on the headless backend and checks the music from two sides: the JSON state
// the game reports about itself, and the backend's journal of what it was told to play. Tests
// drive a game by clicks, taps and driver lines, let frames or seconds pass, then read one side or
// both. Where preferences on disk matter, a temporary folder is made first so that it outlives the
// games using it.
json State(TestGame& game) {
    return json::parse(game.State());
}

// A missing field comes back as null, so is_null means off and is_object means on. Converting a
// field of a null result to bool or string throws.
json Music(TestGame& game) {
    json s = State(game);
    return s.contains("music") ? s["music"] : json();
}

const engine::DeviceJournal::Music& Played() {
    return engine::HeadlessBackend::Active()->music();
}

TEST(Music, StartsWithTheLevelAndIsHeldByEveryPause) {
    TestGame game({.levelFile = "collect_order.json", .set = {{"level", "3"}}});
    game.Frames(2);
    json music = Music(game);
    ASSERT_TRUE(music.is_object()) << "music is on by default";
    // The last test expects music_1 at level 3 and music_2 after it, which fits three loops: 3 % 3
    // + 1 gives 1, names counting from 1.
    EXPECT_EQ(music["loop"], "music_" + std::to_string(3 % MusicPlayer::kLoops + 1));
    EXPECT_NEAR(music["gain"].get<double>(), MusicPlayer::kVolume, 1e-3);
    EXPECT_FALSE(music["paused"].get<bool>());

    game.Click("btn_settings");
    EXPECT_TRUE(Music(game)["paused"].get<bool>()) << "the settings panel holds the music";
    EXPECT_TRUE(Played().paused);
    EXPECT_FALSE(engine::HeadlessBackend::Active()->audioPaused()) << "but not the effects";
    game.Click("btn_resume");
    EXPECT_FALSE(Music(game)["paused"].get<bool>());

    engine::Application::SetFocused(false);
    game.Frames(1);
    EXPECT_TRUE(Music(game)["paused"].get<bool>()) << "a lost focus (and a hidden page) holds it";
    engine::Application::SetFocused(true);
    game.Frames(1);
    EXPECT_FALSE(Music(game)["paused"].get<bool>());

    using StandardAssets::GamePause;
    // No frame runs between Hold and the check, so the hold has to reach the music at once; the
    // focus change above gets one frame first.
    GamePause::Hold(GamePause::Reason::Sideways);
    EXPECT_TRUE(Music(game)["paused"].get<bool>()) << "the sideways card holds it";
    GamePause::Release(GamePause::Reason::Sideways);
    EXPECT_FALSE(Music(game)["paused"].get<bool>());
    EXPECT_EQ(Music(game)["loop"], music["loop"]) << "resumed, not started again";
}

TEST(Music, DucksWhileAnEffectSoundsAndComesBackAfter) {
    TestGame game({.levelFile = "collect_order.json", .set = {{"level", "3"}}});
    game.Frames(2);
    const float full = Played().volume;
    ASSERT_NEAR(full, MusicPlayer::kVolume, 1e-4);
    game.Tap(0, 0);  // the tap sound
    game.Frames(1);
    // One frame into the fade the volume must lie strictly between the full and the ducked level;
    // a jump straight to the ducked level fails the second check.
    float previous = Played().volume;
    EXPECT_LT(previous, full) << "easing down at once";
    EXPECT_GT(previous, full * MusicPlayer::kDuckedShare) << "eased, not cut";
    game.Run(MusicPlayer::kDuckSeconds + 0.05f);
    EXPECT_NEAR(Played().volume, full * MusicPlayer::kDuckedShare, 1e-3);
    game.Settle();
    game.Run(MusicPlayer::kRecoverSeconds + 1.0f);
    EXPECT_NEAR(Played().volume, full, 1e-4) << "back up once the effects are over";
}

TEST(Music, TheSoundSwitchLeavesItAndItsOwnSwitchStopsIt) {
    TempDir folder;
    {
        // The inner scope ends this game before the next one opens the same folder, since a data
        // folder serves one game at a time.
        TestGame game({.levelFile = "collect_order.json", .set = {{"level", "3"}}, .dataDir = folder.path()});
        game.Click("btn_settings");
        game.Click("btn_sound");
        EXPECT_TRUE(Music(game).is_object()) << "the switches are independent";
        game.Click("btn_music");
        game.Frames(1);
        EXPECT_TRUE(Music(game).is_null()) << "no music field while it is off";
        EXPECT_EQ(Played().clip, "");
        // Read while the game still runs, so a switch has to be saved when it is flipped, not on
        // exit. The whole object is compared, so an added or missing key fails too.
        json saved = json::parse(std::ifstream(folder / "preferences.json"));
        EXPECT_EQ(saved,
                  json({{"sound", false}, {"music", false}, {"haptics", true}, {"colorBlindMode", false}}));
        game.Click("btn_resume");
        game.Tap(0, 0);
        game.Settle();
        EXPECT_EQ(Played().clip, "") << "no music is asked for while it is off";
    }
    // Read back: still off, and on again with its switch.
    TestGame again({.levelFile = "collect_order.json", .set = {{"level", "3"}}, .dataDir = folder.path()});
    again.Frames(2);
    EXPECT_FALSE(StandardAssets::Preferences::Current().music);
    EXPECT_TRUE(Music(again).is_null());
    again.Click("btn_settings");
    again.Click("btn_music");
    again.Click("btn_resume");
    again.Frames(1);
    EXPECT_TRUE(Music(again).is_object());
    EXPECT_TRUE(StandardAssets::Preferences::Current().music);
}

TEST(Music, TheDriverSwitchesIt) {
    TestGame game({.levelFile = "collect_order.json", .set = {{"level", "3"}, {"music", "false"}}});
    game.Frames(2);
    EXPECT_TRUE(Music(game).is_null());
    game.Do("set music true");
    game.Frames(1);
    EXPECT_TRUE(Music(game).is_object());
    game.Do("set music false");
    game.Frames(1);
    EXPECT_TRUE(Music(game).is_null());
}

TEST(Music, ADamagedPreferencesFileStillPlaysIt) {
    TempDir folder;
    // The temporary stream closes at the end of this statement, so the cut-off text is on disk
    // before the game boots.
    std::ofstream(folder / "preferences.json") << R"({"music": fals)";
    TestGame game({.levelFile = "collect_order.json", .set = {{"level", "3"}}, .dataDir = folder.path()});
    EXPECT_TRUE(std::filesystem::exists(folder / "preferences.json.corrupt")) << "set aside, as before";
    game.Frames(2);
    EXPECT_TRUE(Music(game).is_object());
}

TEST(Music, TheNextLevelPlaysTheNextLoopAndARestartKeepsIt) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "4"}}});
    game.Frames(2);
    const std::string first = Music(game)["loop"];
    game.Click("btn_settings");
    game.Click("btn_restart");
    game.Click("btn_restartYes");
    game.Settle();
    EXPECT_EQ(Music(game)["loop"], first) << "the same level keeps its loop";
    // One tap wins this level and brings up the continue button. With three loops, level 4 plays 4
    // % 3 + 1 = 2 and level 5 plays 5 % 3 + 1 = 3.
    game.Tap(0, 0);
    game.Settle();
    game.Click("btn_continue");
    game.Settle();
    game.Frames(2);
    EXPECT_NE(Music(game)["loop"], first);
    EXPECT_EQ(Music(game)["loop"], "music_" + std::to_string((4 + 1) % MusicPlayer::kLoops + 1));
}

TEST(Music, MovesToTheNextLoopOnceOneHasPlayedThroughNotCountingPauses) {
    TestGame game({.levelFile = "collect_order.json", .set = {{"level", "3"}}});
    game.Frames(1);
    ASSERT_EQ(Music(game)["loop"], "music_1");
    const float length = engine::AudioClip::Load("sounds/music_1").lengthSeconds;
    ASSERT_GT(length, 20.0f) << "assets/sounds/music_1.ogg";
    // About two seconds are left when the panel opens. After the hold and 1 more second about one
    // is left, so music_1 still plays; counting the 5 held seconds would put it 4 past the end.
    // The last 1.5 seconds then cross it.
    game.Run(length - 2.0f);
    game.Click("btn_settings");
    game.Run(5.0f);  // held: not played
    game.Click("btn_resume");
    game.Run(1.0f);
    EXPECT_EQ(Music(game)["loop"], "music_1");
    game.Run(1.5f);
    EXPECT_EQ(Music(game)["loop"], "music_2");
}

}  // namespace
