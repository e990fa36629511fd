// The developer tools as a tester drives them: the developer panel opened from the in-game bar,
// its controls filled from the save record and applied back (the level entered one-based, bad
// entries refused), its reset; the screenshot and time keys; and the connection watch with its
// notice.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "data/SaveFile.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/ConnectionChecker.h"
#include "framework/SA.h"
#include "presentation/DevPanel.h"
#include "presentation/SA_Screenshots.h"
#include "presentation/TutorialManager.h"
#include "tests/support/TestGame.h"

using StandardAssets::SA;

namespace {

// Each call asks the driver for its state again and parses it, so the result is a snapshot. Tests
// call it once more after every action whose effect they check.
nlohmann::json StateOf(TestGame& game) {
    return nlohmann::json::parse(game.State());
}

// Compares the elements one by one with the name, whole and case-sensitive. An empty or null list
// gives false.
bool Shows(const nlohmann::json& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Walks the world's objects and returns the first DevPanel component, or null when no object has
// one. It does not ask whether the object is active, so finding a panel does not prove that it is
// open; tests read the state's "panels" for that. The pointer is borrowed from the game object.
DevPanel* Panel() {
    for (engine::GameObject* o : engine::World::Get().objects()) {
        if (auto* p = o->GetComponent<DevPanel>())
            return p;
    }
    return nullptr;
}

// Reads the record back from the file in the game's data folder, not from memory. Comparing the
// two is how the tests tell a value that was written from one that merely changed in the running
// game.
StandardAssets::SaveData Saved(TestGame& game) {
    return StandardAssets::SaveFile::LoadSaveData(game.dataDir() / "save.data", true).data;
}

// An object counts when it and its parents are active, so a button inside a hidden bar is not
// shown. An inactive object of the same name does not end the search.
bool ShownNamed(const std::string& name) {
    for (engine::GameObject* o : engine::World::Get().objects()) {
        if (o->name() == name && o->activeInHierarchy())
            return true;
    }
    return false;
}

// Players get the shipped settings, a release build: no way into the panel. The development
// build (`--dev`) has the button on the in-game bar.
TEST(DevPanelUse, OnlyTheDevelopmentBuildHasTheButton) {
    for (bool development : {false, true}) {
        // The game lives for one pass of the loop, so the release game is gone before the
        // development one starts.
        TestGame game({.levelFile = "single.json", .set = {{"level", "4"}}, .developmentBuild = development});
        EXPECT_EQ(SA::Settings.releaseSettings.buildType,
                  development ? StandardAssets::BuildType::development : StandardAssets::BuildType::release);
        EXPECT_EQ(ShownNamed("btn_dev"), development);
        // The settings button is the control: it shows that the bar itself is up, so a missing
        // btn_dev comes from the build type and not from a bar that was never built.
        EXPECT_TRUE(ShownNamed("btn_settings"));
    }
}

// A click lands where a finger would; when a lesson lies over the button, the log says what took it.
TEST(DevPanelUse, AClickUnderALessonSaysWhatTookTheTap) {
    TestGame game({.levelFile = "many_lessons.json", .set = {{"level", "35"}}, .developmentBuild = true});
    game.Frames(1);
    ASSERT_NE(TutorialManager::instance->current(), nullptr);
    // Copied while the lesson is current, because the expected warning below quotes the name of
    // the object that took the tap.
    const std::string lesson = TutorialManager::instance->current()->name();
    game.Click("btn_dev");
    nlohmann::json state = StateOf(game);
    EXPECT_NE(state["panels"], nlohmann::json::array({"dev"}));
    bool warned = false;
    for (const auto& line : state["log"]) {
        // Level and full text must match on the same line, including the lesson's name; a warning
        // about another cover would not do.
        warned |= line["level"] == "warning" &&
                  line["text"] == "click btn_dev: covered by '" + lesson + "', which takes the tap";
    }
    EXPECT_TRUE(warned) << state["log"];

    // Lessons can follow one another, so the loop closes whichever is current until none is left.
    // The frames after each click let the game act on it before current() is asked again.
    while (TutorialManager::instance->current() != nullptr) {
        game.Click("btn_close");
        game.Frames(2);
    }
    game.Click("btn_dev");
    state = StateOf(game);
    EXPECT_EQ(state["panels"], nlohmann::json::array({"dev"}));
    // The first click's warning was reported in the earlier state. This check holds because a
    // state does not repeat log lines that an earlier one has already given.
    for (const auto& line : state["log"]) EXPECT_NE(line["level"], "warning") << line;
}

TEST(DevPanelUse, OpensFromTheGameBarFilledFromTheRecord) {
    TestGame game({.levelFile = "single.json",
                   .set = {{"level", "4"}, {"cameraType", "2"}, {"shelfGlass", "true"}},
                   .developmentBuild = true});
    game.Click("btn_dev");
    auto state = StateOf(game);
    EXPECT_EQ(state["panels"], nlohmann::json::array({"dev"}));
    EXPECT_TRUE(Shows(state["overlays"], "pan_devPanel"));
    DevPanel* dev = Panel();
    ASSERT_NE(dev, nullptr);
    // The record counts levels from zero and the field from one: the stored 4 is shown as 5.
    EXPECT_EQ(dev->ipf->text(), "5");
    EXPECT_TRUE(dev->glassShelf->isOn());
    EXPECT_EQ(dev->cameraType->value(), 2);
    // From here on the values were not set above, so they are the record's defaults: five slots,
    // directlyToSlot on, backItemDarkColor off.
    EXPECT_EQ(dev->slotCount->value(), 5);
    EXPECT_TRUE(dev->directlyToSlot->isOn());
    EXPECT_FALSE(dev->backItemDarkColor->isOn());
    game.Click("btn_devClose");
    // JSON arrays compare in order, so this checks the sequence of the panels as well as their
    // names.
    EXPECT_EQ(StateOf(game)["panels"], nlohmann::json::array({"game", "level", "coins"}));
}

TEST(DevPanelUse, EveryControlIsAppliedToTheRecordAndTheNextLevel) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "4"}}, .developmentBuild = true});
    game.Click("btn_dev");
    // The click gives the field focus, without which the typed text would be ignored. Typing then
    // replaces the 5 already there, so 12 is entered and 11 is stored.
    game.Click("ipf");
    game.Do("type 12");
    game.Click("glassShelf");
    // A dropdown takes two clicks: the first opens its list, the second picks the option whose
    // index ends the name. Here withCart_3 ends up as cartType 3 in the record.
    game.Click("withCart");
    game.Click("withCart_3");
    game.Click("cameraType");
    game.Click("cameraType_0");
    game.Click("cartColor");
    game.Click("cartColor_1");
    game.Click("shelfSize");
    game.Click("shelfSize_2");
    game.Click("itemType");
    game.Click("itemType_1");
    for (const char* toggle :
         {"directlyToSlot", "collectibleItemOutline", "flyingItemOutline", "backStickmenDarkColor",
          "backItemDarkColor", "blackThinOutlineForEverything"}) {
        // A click flips the toggle, so the expected value is the opposite of the default:
        // directlyToSlot goes from on to off, backItemDarkColor from off to on.
        game.Click(toggle);
    }
    game.Click("slotCount_plus");
    game.Click("slotCount_plus");
    game.Click("slotCount_plus");  // 8 is past the end: it stays at 7
    // Read before Apply, so that the comparison below can show that applying loaded a scene.
    std::int64_t loads = game.session().scenesLoaded();
    game.Click("btn_devApply");
    game.Settle();
    const auto& save = SA::SaveData;
    EXPECT_EQ(save.level, 11);
    EXPECT_TRUE(save.shelfGlass);
    EXPECT_EQ(save.cartType, 3);
    EXPECT_EQ(save.cameraType, 0);
    EXPECT_EQ(save.cartColor, 1);
    EXPECT_EQ(save.shelfSize, 2);
    EXPECT_EQ(save.itemType, 1);
    EXPECT_FALSE(save.directlyToSlot);
    EXPECT_FALSE(save.collectibleItemOutline);
    EXPECT_FALSE(save.flyingItemOutline);
    EXPECT_FALSE(save.backStickmenDarkColor);
    EXPECT_TRUE(save.backItemDarkColor);
    EXPECT_TRUE(save.blackThinOutlineForEverything);
    EXPECT_EQ(save.slotCount, 7);
    // The checks above read the record in memory; these read the file, so Apply must also have
    // saved.
    EXPECT_EQ(Saved(game).level, 11);
    EXPECT_EQ(Saved(game).slotCount, 7);
    // The level is built again with what was applied.
    EXPECT_GT(game.session().scenesLoaded(), loads);
    auto state = StateOf(game);
    EXPECT_EQ(state["slots"].size(), 7u);
    EXPECT_EQ(state["panels"], nlohmann::json::array({"game", "level", "coins"}));
}

TEST(DevPanelUse, TheSliderFollowsTheHandleAndItsLabel) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "4"}}, .developmentBuild = true});
    game.Click("btn_dev");
    DevPanel* dev = Panel();
    // One step down from the default of 5. The label is checked next to the value because it is
    // separate text that has to be kept in step.
    game.Click("slotCount_minus");
    EXPECT_EQ(dev->slotCount->value(), 4);
    EXPECT_EQ(dev->slotCountText->text, "4");
    // A press on the track's middle picks the middle of the range.
    game.Click("slotCount");
    // The value was 4 before the press, so reaching 5 shows that the press moved it.
    EXPECT_EQ(dev->slotCount->value(), 5);
    EXPECT_EQ(dev->slotCountText->text, "5");
}

struct LevelEntry {
    const char* typed;
    // Zero-based, while the typed text is one-based. A stored level is never negative, which
    // leaves -1 free to mark a refusal.
    int stored;  // -1: refused, nothing stored
};

class DevPanelLevels : public ::testing::TestWithParam<LevelEntry> {};

TEST_P(DevPanelLevels, AreEnteredOneBasedAndNeverBelowTheFirst) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "4"}}, .developmentBuild = true});
    game.Click("btn_dev");
    DevPanel* dev = Panel();
    // SetText puts the text in as it is, past the digit filter that typing goes through. That is
    // how "-5" reaches the parser with its sign: it gives 0, where a filtered 5 would give 4.
    dev->ipf->SetText(GetParam().typed);
    // A second changed control, to show that a refused level holds back the whole form and not
    // just the level.
    dev->glassShelf->SetIsOn(true);
    game.MarkLog();
    // Called directly instead of through the Apply button, because the returned bool is part of
    // what is tested.
    bool applied = dev->Call();
    if (GetParam().stored < 0) {
        EXPECT_FALSE(applied);
        EXPECT_EQ(SA::SaveData.level, 4);
        EXPECT_FALSE(SA::SaveData.shelfGlass) << "nothing is stored when the level is refused";
        EXPECT_TRUE(game.LogContains("LEVEL MUST BE A WHOLE NUMBER!"));
    } else {
        EXPECT_TRUE(applied);
        EXPECT_EQ(SA::SaveData.level, GetParam().stored);
        EXPECT_TRUE(SA::SaveData.shelfGlass);
    }
}

// Entries below 1 become the first level: "0", "-5" and even the smallest 32-bit integer give 0,
// and for that last one subtracting 1 before the clamp would overflow. The largest, 2147483647,
// gives 2147483646, and one more is refused because it no longer fits. Spaces around a number are
// accepted; a fraction, letters or an empty field are refused, not rounded or read as zero.
INSTANTIATE_TEST_SUITE_P(DevPanel, DevPanelLevels,
                         ::testing::Values(LevelEntry{"1", 0}, LevelEntry{"0", 0}, LevelEntry{"-5", 0},
                                           LevelEntry{"12", 11}, LevelEntry{" 3 ", 2}, LevelEntry{"abc", -1},
                                           LevelEntry{"1.5", -1}, LevelEntry{"", -1},
                                           LevelEntry{"2147483648", -1}, LevelEntry{"2147483647", 2147483646},
                                           LevelEntry{"-2147483648", 0}));

// The panel stores through the save record's own ranges: a control that offered more (here a
// slider widened past the slot row) cannot store a value the game cannot play.
TEST(DevPanelUse, AValueOutsideTheMembersRangeIsRefusedAndTheRestStored) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "4"}}, .developmentBuild = true});
    game.Click("btn_dev");
    DevPanel* dev = Panel();
    ASSERT_NE(dev, nullptr);
    dev->slotCount->maxValue = 12;
    dev->slotCount->SetValue(12);
    dev->glassShelf->SetIsOn(true);
    game.MarkLog();
    // Unlike a bad level, an out-of-range slot count does not fail the call. The old 5 stays, the
    // refusal is logged and the glass shelf is still stored. The record accepts up to 8, although
    // the panel's own plus button stops at 7.
    EXPECT_TRUE(dev->Call());
    EXPECT_EQ(SA::SaveData.slotCount, 5);
    EXPECT_TRUE(SA::SaveData.shelfGlass);
    EXPECT_TRUE(game.LogContains("SA: slotCount takes a whole number from 1 to 8, not 12"));
}

TEST(DevPanelUse, ARefusedLevelSaysSoAndStaysOnThePanel) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "4"}}, .developmentBuild = true});
    game.Click("btn_dev");
    // A lone minus sign has no digits, so it is not a number and is not clamped to the first level
    // as "-5" is.
    Panel()->ipf->SetText("-");
    game.Click("btn_devApply");
    auto state = StateOf(game);
    EXPECT_EQ(state["panels"], nlohmann::json::array({"dev"}));
    EXPECT_EQ(SA::SaveData.level, 4);
    bool shown = false;
    for (engine::GameObject* o : engine::World::Get().objects())
        shown = shown || (o->name() == "txt_devError" && o->activeInHierarchy());
    EXPECT_TRUE(shown);
}

TEST(DevPanelUse, TypingEditsTheFocusedFieldOnly) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "4"}}, .developmentBuild = true});
    game.Click("btn_dev");
    DevPanel* dev = Panel();
    game.Do("type 9");
    EXPECT_EQ(dev->ipf->text(), "5") << "not focused yet";
    game.Click("ipf");
    // The first text typed after the click replaces the 5, and the x is dropped while the digits
    // around it are kept: "2x3" becomes "23".
    game.Do("type 2x3");
    EXPECT_EQ(dev->ipf->text(), "23") << "the level field takes digits only";
    game.Do("key backspace");
    EXPECT_EQ(dev->ipf->text(), "2");
    // Return ends the editing, so the field gives up the focus it got from the click.
    game.Do("key return");
    EXPECT_FALSE(dev->ipf->isFocused());
}

TEST(DevPanelUse, ResetPutsADefaultRecordInMemoryOnly) {
    TestGame game(
        {.levelFile = "single.json", .set = {{"level", "4"}, {"coins", "30"}}, .developmentBuild = true});
    SA::Save();
    game.Click("btn_dev");
    game.Click("btn_devReset");
    EXPECT_EQ(SA::SaveData.level, 0);
    EXPECT_EQ(SA::SaveData.coins, 0);
    EXPECT_EQ(SA::SaveData.slotCount, 5);
    // The open panel is filled again from the fresh record: level 0 is shown as 1.
    EXPECT_EQ(Panel()->ipf->text(), "1");
    EXPECT_EQ(Saved(game).level, 4) << "written only at the next save";
    EXPECT_EQ(Saved(game).coins, 30);
}

// --- Screenshot and time keys ---

TEST(DeveloperKeys, FFreezesAndUnfreezesTime) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "4"}}, .developmentBuild = true});
    // The same key works both ways: the scale goes from 1 to 0, then back to 1.
    game.Do("key f");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    game.Do("key f");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// A player's build: the keys freeze nothing and capture nothing.
TEST(DeveloperKeys, DoNothingInAReleaseBuild) {
    // No developmentBuild is given, and the default is a release build.
    TestGame game({.levelFile = "single.json", .set = {{"level", "4"}}});
    auto* backend = engine::HeadlessBackend::Active();
    // Taking the screenshots empties the backend's list. The result is dropped here so that the
    // check below sees nothing but what the keys caused.
    backend->TakeScreenshots();
    game.Do("key f");
    game.Do("key s");
    game.Do("run 0.5");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(backend->TakeScreenshots().empty());
    EXPECT_EQ(SA_Screenshots::s, 0);
}

TEST(DeveloperKeys, SCapturesToTheNextFreeNumber) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "4"}}, .developmentBuild = true});
    // Two names are taken beforehand, 0 by a real file and 1 by a dangling link, so the first free
    // number is 2. A plain exists() follows links and would report 1 as free, and writing there
    // would create elsewhere.png outside the folder.
    std::filesystem::path folder = game.dataDir() / "SA" / "Screenshots";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "ShelfCrew_0.png") << "x";
    // A link to nothing takes its name too: a picture is never written through it.
    std::filesystem::create_symlink(game.dataDir() / "elsewhere.png", folder / "ShelfCrew_1.png");
    ASSERT_EQ(SA_Screenshots::s, 0);
    auto* backend = engine::HeadlessBackend::Active();
    backend->TakeScreenshots();
    game.Do("key s");
    auto shots = backend->TakeScreenshots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0], folder / "ShelfCrew_2.png");
    EXPECT_EQ(SA_Screenshots::s, 3);
}

TEST(DeveloperKeys, OneKeyWatcherServesTheWholeRun) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "4"}}});
    // The win and the Continue click take the run into another scene, where a second watcher would
    // appear if every scene brought its own. With two of them, one press of f would freeze time
    // and release it again.
    game.Tap(0, 0);
    game.Settle();
    game.Click("btn_continue");
    game.Settle();
    int watchers = 0;
    for (engine::GameObject* o : engine::World::Get().objects()) {
        // An object marked for destruction can still be in the list for a while, so it is left out
        // of the count.
        if (o->GetComponent<SA_Screenshots>() != nullptr && !o->destroyRequested())
            ++watchers;
    }
    EXPECT_EQ(watchers, 1);
}

// --- The connection watch ---

TEST(ConnectionWatch, OfflineItFiresEveryShowInSecondsOfGameTime) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "4"}}});
    StandardAssets::ConnectionChecker* watch = StandardAssets::ConnectionChecker::instance;
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->showInSeconds, 30);
    std::vector<double> fired;
    int online = 0;
    // Stores the game time of each firing, so that the intervals can be checked and not just the
    // count.
    watch->onNoConnection.Add([&] { fired.push_back(engine::Time::time()); });
    watch->onConnection.Add([&] { ++online; });
    game.Frames(3);
    EXPECT_EQ(online, 3) << "every frame while connected";
    double start = engine::Time::time();
    game.Do("network off");
    // 65 seconds holds two periods of 30 and stops well before the third at 90. The small
    // tolerance is there because a firing falls on a frame, not on the exact second.
    game.Run(65);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_NEAR(fired[0] - start, 30, 0.05);
    EXPECT_NEAR(fired[1] - start, 60, 0.05);
    EXPECT_EQ(online, 3);
    game.Do("network carrier");
    game.Frames(1);
    EXPECT_EQ(online, 4);
    EXPECT_EQ(watch->t, 0);
}

TEST(ConnectionWatch, PausedTimeHoldsTheCount) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "4"}}});
    StandardAssets::ConnectionChecker* watch = StandardAssets::ConnectionChecker::instance;
    int fired = 0;
    watch->onNoConnection.Add([&] { ++fired; });
    game.Do("network off");
    engine::Time::SetTimeScale(0);
    // Longer than the 30 seconds that would bring the notice if time were running.
    game.Run(40);
    EXPECT_EQ(fired, 0);
    // The time scale is static and not a member of this game, so it is put back to normal.
    engine::Time::SetTimeScale(1);
}

TEST(ConnectionWatch, TheNoticeShowsWhileOfflineAndGoesWithTheConnection) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "4"}}});
    game.Do("network off");
    // The steps add up to 29, 30.5, 36.5 and 61.5 seconds offline: just before the first firing,
    // just after it, after the notice has hidden itself, and after the second firing at 60.
    game.Run(29);
    EXPECT_FALSE(Shows(StateOf(game)["overlays"], "pan_noConnection"));
    game.Run(1.5f);
    EXPECT_TRUE(Shows(StateOf(game)["overlays"], "pan_noConnection"));
    EXPECT_TRUE(SA::IsGame()) << "play goes on under the notice";
    game.Run(6);
    EXPECT_FALSE(Shows(StateOf(game)["overlays"], "pan_noConnection")) << "it steps aside after a while";
    game.Run(25);
    EXPECT_TRUE(Shows(StateOf(game)["overlays"], "pan_noConnection")) << "and comes back while offline";
    game.Do("network wifi");
    game.Frames(1);
    EXPECT_FALSE(Shows(StateOf(game)["overlays"], "pan_noConnection"));
    game.Tap(0, 0);
}

TEST(ConnectionWatch, NetworkTakesOnlyItsWords) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "4"}}});
    std::ostringstream out, err;
    // A second driver on the same session, with its own streams, so the errors can be read here.
    // Execute takes the line number from the caller and returns false on a bad line. The error
    // text piles up in one stream, so each check looks for its own line number.
    Driver driver(game.session(), out, err);
    EXPECT_FALSE(driver.Execute("network maybe", 1));
    EXPECT_NE(err.str().find("error: line 1: network takes off, carrier or wifi"), std::string::npos)
        << err.str();
    EXPECT_FALSE(driver.Execute("key ctrl", 2));
    EXPECT_NE(err.str().find("error: line 2: key takes one key"), std::string::npos) << err.str();
    EXPECT_FALSE(driver.Execute("type", 3));
    EXPECT_NE(err.str().find("error: line 3: type takes the text to type"), std::string::npos) << err.str();
}

}  // namespace
