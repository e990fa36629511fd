// The settings panel driven with `click` (it pauses the level; its switches take effect at once and
// persist; restart plays the level again), the pause on focus loss, and lessons one at a time.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

#include "board/ClickableObject.h"
#include "board/ColorSymbol.h"
#include "board/GameManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/device/Haptics.h"
#include "framework/GamePause.h"
#include "framework/Preferences.h"
#include "framework/SA.h"
#include "presentation/TutorialManager.h"
#include "tests/fixtures/TempDir.h"
#include "tests/support/TestGame.h"

using nlohmann::json;
using StandardAssets::SA;

namespace {

// Reading the report is not neutral: its sounds, haptics, events and log cover what happened since
// the report before it. A test that wants only the effects of one step therefore reads the state
// once just before that step.
json State(TestGame& game) {
    return json::parse(game.State());
}

// The names keep the order of the report, and the tests compare whole lists, so an extra panel, a
// missing one or a changed order fails them.
std::vector<std::string> Panels(TestGame& game) {
    return State(game)["panels"].get<std::vector<std::string>>();
}

// A stickman on its walk to a slot, and where it stands now.
ClickableObject* Walking(TestGame& game) {
    // The pointer is taken before the tap because the tap takes the stickman off the grid, after
    // which its coordinate no longer finds it. A tenth of a second starts the walk without
    // finishing it, so callers get a stickman between grid and slot.
    ClickableObject* s = game.StickmanAt(0, 0);
    game.Tap(0, 0);
    game.Run(0.1f);
    return s;
}

TEST(SettingsPanel, OpensFromTheTopBarAndHoldsTheLevelStill) {
    TestGame game({.levelFile = "collect_order.json", .set = {{"level", "3"}}});
    ClickableObject* s = Walking(game);
    ASSERT_TRUE(s->isMoving);
    game.Click("btn_settings");
    EXPECT_EQ(Panels(game), std::vector<std::string>{"settings"});
    // The pause is checked after one frame, so this test promises nothing about the time scale in
    // the instant after the click.
    game.Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The position is copied, so the later comparison sets the old place against the live one. It
    // is exact, with no tolerance: even a tiny step taken during the 1.5 seconds fails.
    engine::Vector3 at = s->transform().position();
    game.Run(1.5f);
    EXPECT_TRUE(s->transform().position() == at) << "the walk went on under the panel";
    // Still moving while standing still means that the walk is suspended. Had the pause ended or
    // cancelled it, this flag would have dropped.
    EXPECT_TRUE(s->isMoving);

    game.Click("btn_resume");
    // The settings panel stood alone in the list while it was open, so closing it has to bring
    // back the three panels of play.
    EXPECT_EQ(Panels(game), (std::vector<std::string>{"game", "level", "coins"}));
    game.Settle();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Once settled, the stickman has stopped and owns a slot, which shows that the held walk
    // carried on to its end after the pause.
    EXPECT_FALSE(s->isMoving);
    EXPECT_NE(s->mySlot, nullptr);
}

TEST(SettingsPanel, SwitchesTakeEffectAtOnceAndPersist) {
    TempDir folder;
    std::filesystem::path dir = folder.path();
    {
        // The game lives in an inner block so that it is destroyed before the second one opens the
        // same folder. Both must be given this folder, or the second would have nothing to find.
        TestGame game({.levelFile = "collect_order.json", .set = {{"level", "3"}}, .dataDir = dir});
        game.Click("btn_settings");
        // The count is taken after the panel is open, so that only the flush made by the sound
        // switch is measured.
        int flushes = engine::HeadlessBackend::Active()->storageFlushes();
        game.Click("btn_sound");
        EXPECT_EQ(engine::HeadlessBackend::Active()->storageFlushes(), flushes + 1)
            << "written through to storage";
        game.Click("btn_haptics");
        game.Click("btn_colorBlind");
        json prefs = State(game)["preferences"];
        // The whole object is compared, so a preference added to the report must be added here
        // too.
        EXPECT_EQ(prefs, json({{"sound", false}, {"haptics", false}, {"colorBlindMode", true}}));
        EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
        EXPECT_FALSE(engine::Haptics::enabled());
        // With the colour-blind mode on, a symbol shows exactly on the stickmen whose colour is
        // known. A hidden one must keep its symbol off, as the symbol would give the colour away.
        for (ClickableObject* c : GameManager::GetBottomObjects()) {
            ASSERT_NE(c->colorSymbol, nullptr);
            EXPECT_EQ(c->colorSymbol->shown(), !c->isHidden) << c->myCoor.x << "," << c->myCoor.y;
        }
        // The file is read while the game is still running, which proves that the switches
        // themselves wrote it and not the shutdown.
        json saved = json::parse(std::ifstream(dir / "preferences.json"));
        json withMusic = prefs;
        withMusic["music"] = true;  // the state's preferences leave the music to its own field
        EXPECT_EQ(saved, withMusic);

        game.Click("btn_resume");
        // This report is thrown away on purpose: it uses up the sounds and haptics of the clicks
        // so far, so the next one holds only those of the tap and its walk.
        State(game);
        game.Run(0.2f);
        game.Tap(0, 0);
        game.Settle();
        json after = State(game);
        EXPECT_TRUE(after["sounds"].empty()) << after["sounds"];
        EXPECT_TRUE(after["haptics"].empty()) << after["haptics"];
    }
    // Another run of the game finds them as they were left.
    TestGame again({.levelFile = "collect_order.json", .set = {{"level", "3"}}, .dataDir = dir});
    // Only the level is set for this game, so values that differ from the defaults can have come
    // only from the folder.
    EXPECT_EQ(State(again)["preferences"],
              json({{"sound", false}, {"haptics", false}, {"colorBlindMode", true}}));
    EXPECT_TRUE(again.StickmanAt(0, 0)->colorSymbol->shown());
    again.Click("btn_settings");
    again.Click("btn_colorBlind");
    // The switch also works in the other direction on a board that already stands, with no reload
    // between the click and the check.
    EXPECT_FALSE(again.StickmanAt(0, 0)->colorSymbol->shown());
}

TEST(SettingsPanel, RestartPlaysTheSameLevelFromItsStartOnceConfirmed) {
    TestGame game({.levelFile = "collect_order.json", .set = {{"level", "3"}, {"coins", "12"}}});
    const std::filesystem::path save = game.dataDir() / "save.data";
    // A file that cannot be opened reads as an empty string. The bytes alone would not tell an
    // absent save from an empty one, which is why its existence is compared separately.
    auto bytes = [&save] {
        std::ifstream in(save, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const bool saved = std::filesystem::exists(save);
    const std::string before = bytes();
    std::size_t standing = GameManager::GetBottomObjects().size();
    Walking(game);
    // The tapped stickman must have left the grid first. Otherwise the equal count at the end
    // would hold even if the restart had restored nothing.
    ASSERT_LT(GameManager::GetBottomObjects().size(), standing);
    std::int64_t loads = game.session().scenesLoaded();
    game.Click("btn_settings");
    game.Click("btn_restart");
    // The first click only asks; the scene is loaded again after this confirmation.
    game.Click("btn_restartYes");
    game.Settle();
    json s = State(game);
    // The counter must grow: an equal level number and an equal board could also come from a game
    // that had merely closed the panel.
    EXPECT_GT(game.session().scenesLoaded(), loads);
    EXPECT_EQ(s["level"], 3);
    EXPECT_EQ(s["coins"], 12) << "a restart costs nothing";
    EXPECT_EQ(std::filesystem::exists(save), saved);
    EXPECT_EQ(bytes(), before) << "a restart saves nothing";
    EXPECT_EQ(GameManager::GetBottomObjects().size(), standing);
    EXPECT_EQ(s["timeScale"], 1.0);
    EXPECT_TRUE(s["isGame"].get<bool>());
    EXPECT_EQ(s["panels"], json({"game", "level", "coins"}));
}

// A preferences file the game cannot use, as a player or a broken disk may leave it.
struct BrokenPreferences {
    const char* name;
    // A plain function pointer is enough because the cases use lambdas without captures. It is
    // given a path where nothing exists yet and may create a file or a folder there.
    void (*make)(const std::filesystem::path& file);
    const char* says;
};

class SettingsPanelBrokenFile : public ::testing::TestWithParam<BrokenPreferences> {};

TEST_P(SettingsPanelBrokenFile, PlaysWithTheDefaultsAndKeepsTheFileFromTheNextSwitch) {
    TempDir folder;
    const std::filesystem::path file = folder / "preferences.json";
    // The broken file has to be in place before the game is built, since the game reads its
    // preferences while it starts.
    GetParam().make(file);
    TestGame game({.levelFile = "collect_order.json", .set = {{"level", "3"}}, .dataDir = folder.path()});
    json s = State(game);
    EXPECT_EQ(s["preferences"], json({{"sound", true}, {"haptics", true}, {"colorBlindMode", false}}));
    bool warned = false;
    for (const json& line : s["log"]) {
        const std::string text = line["text"];
        // One single warning must carry the path, the reason and the new name. The same pieces
        // spread over several log lines would not pass.
        warned |= line["level"] == "warning" && text.find(file.string()) != std::string::npos &&
                  text.find(GetParam().says) != std::string::npos &&
                  text.find("kept as preferences.json.corrupt") != std::string::npos;
    }
    EXPECT_TRUE(warned) << s["log"];
    // The unusable entry is moved aside under the new name, which also holds in the case where it
    // is a folder.
    EXPECT_TRUE(std::filesystem::exists(folder / "preferences.json.corrupt"));
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written until a switch changes";

    game.Click("btn_settings");
    game.Click("btn_sound");
    // Changing one switch writes all four preferences, the other three at their defaults, so the
    // new file is complete by itself.
    EXPECT_EQ(json::parse(std::ifstream(file)),
              json({{"sound", false}, {"music", true}, {"haptics", true}, {"colorBlindMode", false}}));
    EXPECT_TRUE(std::filesystem::exists(folder / "preferences.json.corrupt")) << "the switch wrote beside it";
}

// The cases fail at different stages: text that does not parse, JSON that parses but holds a
// string for a boolean, and a path that is no file at all. The last lambda turns each name into
// the test's suffix, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsPanelBrokenFile,
    ::testing::Values(
        BrokenPreferences{"NotJson", [](const std::filesystem::path& f) { std::ofstream(f) << "sound=off"; },
                          "malformed JSON"},
        BrokenPreferences{"WrongType",
                          [](const std::filesystem::path& f) { std::ofstream(f) << R"({"sound": "no"})"; },
                          "sound: expected true or false"},
        BrokenPreferences{"AFolder",
                          [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
                          "not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsPanel, TheDriverSetsPreferencesBeforeAndAfterBoot) {
    TestGame game({.levelFile = "collect_order.json", .set = {{"level", "3"}, {"colorBlindMode", "true"}}});
    EXPECT_TRUE(game.StickmanAt(0, 0)->colorSymbol->shown());
    // The colour-blind mode came in with the start values; this one goes in while the game runs,
    // so both ways of setting are covered.
    game.Do("set sound false");
    EXPECT_FALSE(StandardAssets::Preferences::Current().sound);
    EXPECT_FALSE(std::filesystem::exists(game.dataDir() / "preferences.json")) << "the driver sets in memory";
}

TEST(FocusPause, LosingFocusHoldsTimeAndSoundUntilItComesBack) {
    TestGame game({.levelFile = "collect_order.json", .set = {{"level", "3"}}});
    ClickableObject* s = Walking(game);
    engine::Application::SetFocused(false);
    game.Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(engine::HeadlessBackend::Active()->audioPaused());
    EXPECT_TRUE(game.LogContains("SA: paused: the window lost focus"));
    engine::Vector3 at = s->transform().position();
    game.Run(2.0f);
    EXPECT_TRUE(s->transform().position() == at);

    // The settings panel opened meanwhile keeps the level paused when focus returns.
    game.Click("btn_settings");
    // Two holds overlap here. Returning focus lifts its own, so the audio runs again, while the
    // open panel still keeps time at zero until it is resumed.
    engine::Application::SetFocused(true);
    game.Frames(1);
    EXPECT_FALSE(engine::HeadlessBackend::Active()->audioPaused());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    game.Click("btn_resume");
    game.Settle();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_NE(s->mySlot, nullptr);
    EXPECT_FALSE(s->isMoving);
}

TEST(SidewaysPause, APhoneHeldSidewaysHoldsTimeAndSoundBesideLostFocus) {
    using StandardAssets::GamePause;
    TestGame game({.levelFile = "collect_order.json", .set = {{"level", "3"}}});
    ClickableObject* s = Walking(game);
    GamePause::Hold(GamePause::Reason::Sideways);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "at once, before the next frame";
    EXPECT_TRUE(engine::HeadlessBackend::Active()->audioPaused());
    EXPECT_TRUE(game.LogContains("SA: paused: the phone is held sideways"));
    engine::Vector3 at = s->transform().position();
    game.Run(1.0f);
    EXPECT_TRUE(s->transform().position() == at);
    // Focus lost and regained while sideways: still paused until the phone is upright.
    engine::Application::SetFocused(false);
    // Focus returns without a frame in between. It may end only the hold that its loss began: if
    // the holds shared one flag, the game would run on here with the phone still sideways.
    engine::Application::SetFocused(true);
    game.Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(engine::HeadlessBackend::Active()->audioPaused());
    GamePause::Release(GamePause::Reason::Sideways);
    EXPECT_TRUE(game.LogContains("SA: resumed: the phone is upright again"));
    // As with the hold, the release is checked without running a frame first.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine::HeadlessBackend::Active()->audioPaused());
    game.Settle();
    EXPECT_NE(s->mySlot, nullptr);
}

// Counts the lessons whose own active flag is set, skipping those that are null. The manager is
// used unchecked, so a level with a manager must be running. A new lesson must be added to the
// list or it goes uncounted.
int VisibleLessons() {
    TutorialManager* t = TutorialManager::instance;
    int n = 0;
    for (engine::GameObject* lesson :
         {t->tutFirst, t->tutSecond, t->tutForth, t->tutChainedShelf, t->tutHiddenShelf, t->tutHiddenStickman,
          t->tutIcedStickman, t->tutChainedStickman, t->tutBlue, t->tutYellow, t->tutPurple, t->tutPink,
          t->tutBrown}) {
        n += lesson != nullptr && lesson->activeSelf();
    }
    return n;
}

TEST(Lessons, ALevelWithManyShowsThemOneAtATime) {
    // Every obstacle and several new colours at once.
    TestGame game({.levelFile = "many_lessons.json", .set = {{"level", "35"}}});
    ASSERT_NE(TutorialManager::instance, nullptr);
    // The lesson already on show is not in this list, so one more than its size is expected. With
    // three waiting, the loop runs for i from 0 to 3 and closes four.
    std::size_t waiting = TutorialManager::instance->waiting().size();
    ASSERT_GE(waiting, 3u) << "the level should ask for several lessons";
    std::vector<std::string> shown;
    for (std::size_t i = 0; i <= waiting; ++i) {
        game.Frames(1);
        ASSERT_EQ(VisibleLessons(), 1) << "lesson " << i;
        // The name is stored before the click, because closing makes another lesson the current
        // one.
        shown.push_back(TutorialManager::instance->current()->name());
        game.Click("btn_close");
    }
    game.Frames(2);
    EXPECT_EQ(VisibleLessons(), 0);
    // A set drops duplicates, so equal sizes mean that no lesson came up twice.
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size()) << "each once";
    EXPECT_TRUE(SA::SaveData.tutChainedShelf);
}

TEST(Lessons, TheTimedLessonGoesFirstAndTheOneItCoveredComesBack) {
    TestGame game;  // the first level opens with its lesson
    engine::GameObject* first = TutorialManager::instance->tutFirst;
    ASSERT_EQ(TutorialManager::instance->current(), first);
    bool ran = false;
    // The lesson on show is put aside, not dropped: it goes inactive at once and is current again
    // after the timed one. The callback writes to a local variable, which must outlive the wait
    // below.
    TutorialManager::instance->EnableForthPanel([&ran] { ran = true; });
    EXPECT_EQ(TutorialManager::instance->current(), TutorialManager::instance->tutForth);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(VisibleLessons(), 1);
    // A little over two seconds is enough for the timed lesson to close by itself; no click is
    // made here.
    game.Run(2.1f);
    EXPECT_TRUE(ran);
    EXPECT_EQ(TutorialManager::instance->current(), first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(VisibleLessons(), 1);
}

}  // namespace
