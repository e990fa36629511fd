// The restart confirmation (its yes: SettingsAndPause.cpp) and the level map, driven with `click`
// and `scroll`: a restart that is not confirmed changes nothing; the map of the levels reached with the
// current one marked; a won level replayed for nothing (no coins, no progress, save.data's bytes untouched)
// and back to the level reached after it, won or lost; and the progress file damaged or a link to elsewhere.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "board/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "tests/fixtures/TempDir.h"
#include "tests/support/ScreenSize.h"
#include "tests/support/TestGame.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Every call parses a fresh snapshot, so a json kept across a click or a run still holds the old
// values; the tests read it again after each step. Malformed text makes parse throw, which fails
// the test.
json State(TestGame& game) {
    return json::parse(game.State());
}

// An absent file gives nullopt and an empty one an empty string, so comparing two results also
// notices a file that was created or removed in between.
std::optional<std::string> Bytes(const fs::path& file) {
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // present here.
    if (!fs::exists(fs::symlink_status(file)))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Several objects may share a name, so the search goes on until one is active. Entries that are
// null or already asked to be destroyed are passed over, as they can still be in the list.
bool Shown(const std::string& name) {
    for (engine::GameObject* o : engine::World::Get().objects()) {
        if (o != nullptr && !o->destroyRequested() && o->name() == name && o->activeInHierarchy())
            return true;
    }
    return false;
}

// Keeps the order of the state's list; callers take front() and back() as the lowest and highest
// level shown, so they rely on that list ascending.
std::vector<int> Levels(const json& map) {
    std::vector<int> out;
    for (const json& l : map["levels"]) out.push_back(l["level"]);
    return out;
}

// Opens the map and replays level `n` from it.
void Replay(TestGame& game, int n) {
    // The map has to be open before the level's button is clicked, and `n` has to be among the
    // rows that have buttons, which on a long map is only a part of them.
    game.Click("btn_levels");
    game.Click("btn_level_" + std::to_string(n));
    game.Settle();
}

// Level 1's winning taps (tests/levels/level_1.txt).
void WinLevelOne(TestGame& game) {
    // Taps (0,0), (1,0) and (2,0), each settled before the next. The two seconds run afterwards
    // come before any caller reads the result.
    for (int x = 0; x < 3; ++x) {
        game.Tap(x, 0);
        game.Settle();
    }
    game.Run(2);
}

TEST(RestartConfirm, NoLeavesTheLevelAsItWas) {
    TestGame game({.levelFile = "collect_order.json", .set = {{"level", "3"}}});
    // The tap changes the board before the counts are taken, so they describe a level already in
    // play and not a fresh one.
    game.Tap(0, 0);
    game.Run(0.1f);
    std::size_t standing = GameManager::GetBottomObjects().size();
    std::int64_t loads = game.session().scenesLoaded();
    game.Click("btn_settings");
    game.Click("btn_restart");
    EXPECT_TRUE(Shown("pan_confirmRestart"));
    EXPECT_TRUE(Shown("btn_restartYes"));
    game.Click("btn_restartNo");
    // A full second passes so that a scene load started late would still show in the counter
    // compared below.
    game.Run(1);
    EXPECT_FALSE(Shown("pan_confirmRestart"));
    EXPECT_EQ(State(game)["panels"], json({"settings"})) << "the settings stay open";
    EXPECT_EQ(game.session().scenesLoaded(), loads);
    EXPECT_EQ(GameManager::GetBottomObjects().size(), standing);
    // Asked again after the panel was closed and opened, it asks once more.
    game.Click("btn_resume");
    game.Click("btn_settings");
    EXPECT_FALSE(Shown("pan_confirmRestart"));
}

// The save's level counts the levels won, so the current level is one higher: with 9 in the
// record, levels 1 to 9 are won and the map ends at 10.
struct Reached {
    const char* name;
    int level;        // the save record's
    int first, last;  // the levels shown when the map opens
};

class MapShowsTheLevelsReached : public ::testing::TestWithParam<Reached> {};

TEST_P(MapShowsTheLevelsReached, WithTheCurrentOneMarked) {
    const Reached& p = GetParam();
    TestGame game({.set = {{"level", std::to_string(p.level)}}});
    EXPECT_FALSE(State(game).contains("map")) << "no map field while it is closed";
    game.Click("btn_levels");
    json s = State(game);
    ASSERT_TRUE(s.contains("map"));
    EXPECT_EQ(s["timeScale"], 0.0) << "the level waits under the map";
    const json& map = s["map"];
    EXPECT_EQ(map["reached"], p.level + 1);
    std::vector<int> shown = Levels(map);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), p.first);
    EXPECT_EQ(shown.back(), p.last);
    for (const json& l : map["levels"]) {
        const int n = l["level"];
        // With 9 levels won, button 10 must be current and not won, and buttons 1 to 9 won and not
        // current.
        EXPECT_EQ(l["current"], n == p.level + 1) << n;
        EXPECT_EQ(l["won"], n <= p.level) << n;
        EXPECT_EQ(l["button"], "btn_level_" + std::to_string(n));
    }
    // Scrolled to its start, the map begins at level 1.
    game.Do("scroll pan_levelView -1000000");
    // The scroll distance is far larger than the map; the expected 0.0 shows that the position
    // stops at the start instead of going negative.
    json top = State(game)["map"];
    EXPECT_EQ(top["scroll"], 0.0);
    EXPECT_EQ(Levels(top).front(), 1);
    // An upper bound only: on a long map the buttons near the start end well before the current
    // level.
    EXPECT_LE(Levels(top).back(), p.level + 1);
    game.Click("btn_closeMap");
    s = State(game);
    EXPECT_FALSE(s.contains("map"));
    // The map field must be gone straight after the click, while the time scale is read only after
    // a short run.
    game.Run(0.1f);
    EXPECT_EQ(State(game)["timeScale"], 1.0);
}

// The generator's strings become part of the test names, so they must be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(LevelMap, MapShowsTheLevelsReached,
                         ::testing::Values(Reached{"FirstLevel", 0, 1, 1}, Reached{"TenthLevel", 9, 1, 10},
                                           // Far on, only the rows around the current one have buttons.
                                           Reached{"FarOn", 4999, 4977, 5000}),
                         [](const auto& info) { return std::string(info.param.name); });

// When nothing matches, the failure is recorded without stopping the test, and the caller goes on
// with an empty rectangle.
engine::Rect ScreenRectOf(const std::string& name) {
    for (engine::GameObject* o : engine::World::Get().objects()) {
        if (o != nullptr && !o->destroyRequested() && o->name() == name && o->activeInHierarchy()) {
            if (auto* rect = o->GetComponent<engine::RectTransform>())
                return rect->screenRect();
        }
    }
    ADD_FAILURE() << "no active " << name;
    return {};
}

struct Phone {
    const char* name;
    int width, height;
};

class MapFillsItsView : public ::testing::TestWithParam<Phone> {};

// A taller screen shows more rows: the buttons reach the bottom of the view at either end of the
// map and in between, with the top row partly scrolled out.
TEST_P(MapFillsItsView, FromTopToBottomWhereverItIsScrolled) {
    // Declared before the game so that the size is set when the game starts and the object
    // outlives it.
    ScreenSize screen(GetParam().width, GetParam().height);
    TestGame game({.set = {{"level", "4999"}}});
    game.Click("btn_levels");
    for (const char* end :
         {"scroll pan_levelView -1000000", "scroll pan_levelView 10120", "scroll pan_levelView 1000000"}) {
        game.Do(end);
        std::vector<int> shown = Levels(State(game)["map"]);
        ASSERT_FALSE(shown.empty());
        const engine::Rect view = ScreenRectOf("pan_levelView");
        const engine::Rect first = ScreenRectOf("btn_level_" + std::to_string(shown.front()));
        const engine::Rect last = ScreenRectOf("btn_level_" + std::to_string(shown.back()));
        // y grows upwards, so yMax is the top edge. With a view top at 1000 and buttons 100 high,
        // the first button's top must be at 900 or above; above 1000 is fine, as that row is
        // partly scrolled out.
        EXPECT_GE(first.yMax(), view.yMax() - first.height) << end << ": a gap at the top";
        // Once level 5000 is shown there are no further rows to fill the view, so the bottom is
        // checked only before that.
        if (shown.back() < 5000) {
            EXPECT_LE(last.y, view.y + last.height) << end << ": a gap at the bottom";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LevelMap, MapFillsItsView,
                         ::testing::Values(Phone{"NineBySixteen", 720, 1280},
                                           Phone{"NineByTwenty", 720, 1600}, Phone{"Tablet", 1536, 2048}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelMap, AWonLevelReplayedGivesNothingAndLeadsBack) {
    TestGame game({.set = {{"level", "3"}, {"coins", "20"}}});
    const fs::path save = game.dataDir() / "save.data";
    // Taken before the replay; if there is no save file yet, the comparison at the end demands
    // that there still is none.
    const std::optional<std::string> bytes = Bytes(save);
    Replay(game, 1);
    json s = State(game);
    EXPECT_EQ(s["replaying"], 1);
    EXPECT_EQ(s["levelNumber"], 1);
    EXPECT_EQ(s["levelName"], 1);
    WinLevelOne(game);
    s = State(game);
    EXPECT_EQ(s["result"], "win");
    EXPECT_EQ(s["panels"], json({"win", "coins"}));
    // The saved count stays 3 while levelNumber is 1: the replay changes what is played, not what
    // is reached.
    EXPECT_EQ(s["level"], 3);
    EXPECT_EQ(s["coins"], 20);
    EXPECT_FALSE(Shown("img_winCoin"));
    EXPECT_FALSE(Shown("txt_reward"));
    EXPECT_TRUE(Shown("btn_continue"));
    bool finished = false;
    for (const json& e : s["events"]) {
        // Each game_finished event overwrites the flag, so the last one decides.
        if (e["event"] == "game_finished")
            finished = e["level"] == 1 && e["complete"] == true;
    }
    EXPECT_TRUE(finished) << s["events"];
    game.Click("btn_continue");
    game.Settle();
    s = State(game);
    EXPECT_FALSE(s.contains("replaying"));
    EXPECT_EQ(s["level"], 3);
    EXPECT_EQ(s["levelNumber"], 4) << "back at the level reached";
    EXPECT_EQ(s["coins"], 20);
    EXPECT_EQ(Bytes(save), bytes);
    EXPECT_FALSE(fs::exists(game.dataDir() / "progress.json")) << "a replay records nothing";
}

TEST(LevelMap, ARestartDuringAReplayReplaysItAgain) {
    TestGame game({.set = {{"level", "3"}}});
    Replay(game, 2);
    // Fatal, because the restart below proves nothing unless a replay is running.
    ASSERT_EQ(State(game)["replaying"], 2);
    game.Click("btn_settings");
    game.Click("btn_restart");
    game.Click("btn_restartYes");
    game.Settle();
    json again = State(game);
    EXPECT_EQ(again["replaying"], 2);
    EXPECT_EQ(again["levelNumber"], 2);
    EXPECT_EQ(again["level"], 3);
}

TEST(LevelMap, ALostReplayLeadsBackToTheLevelReached) {
    // full_row.json, wherever it is played: four taps fill the free slots with stickmen who find
    // nothing to collect, and without coins for the last slot the level is lost.
    TestGame game({.levelFile = "full_row.json", .set = {{"level", "5"}, {"coins", "0"}}});
    Replay(game, 2);
    // The taps follow each other without settling; only the outcome of all four matters.
    for (int x = 0; x < 4; ++x) game.Tap(x, 0);
    game.Settle();
    json s = State(game);
    EXPECT_EQ(s["replaying"], 2);
    EXPECT_EQ(s["result"], "lose");
    // Retry after a lost replay does not play level 2 again: with 5 levels won it loads level 6.
    game.Click("btn_retry");
    game.Settle();
    s = State(game);
    EXPECT_FALSE(s.contains("replaying"));
    EXPECT_EQ(s["level"], 5);
    EXPECT_EQ(s["levelNumber"], 6);
    EXPECT_EQ(s["coins"], 0);
}

TEST(LevelMap, OnlyWonLevelsAreReplayed) {
    // The folder is declared before the game, so it outlives it, and the progress file is written
    // before the game starts.
    TempDir dir;
    // Level 2 was never won (the developer panel skipped it).
    dir.Write("progress.json", "{\"won\": [[1, 1], [3, 3]]}");
    TestGame game({.set = {{"level", "3"}}, .dataDir = dir.path()});
    game.Click("btn_levels");
    json map = State(game)["map"];
    // The list starts at level 1, so index 1 is level 2, which lies between the two recorded
    // ranges although the save counts 3 levels won.
    EXPECT_EQ(map["levels"][1]["won"], false);
    EXPECT_EQ(map["levels"][2]["won"], true);
    std::int64_t loads = game.session().scenesLoaded();
    game.Click("btn_level_2");
    game.Settle();
    EXPECT_EQ(game.session().scenesLoaded(), loads);
    EXPECT_TRUE(State(game).contains("map")) << "a level not won does nothing";
}

TEST(LevelMap, AFirstWinIsRecordedInTheProgressFile) {
    TempDir dir;
    TestGame game({.set = {{"level", "0"}}, .dataDir = dir.path()});
    WinLevelOne(game);
    // Compares the exact bytes, so a change of spacing or of the final newline fails too. The pair
    // is a range, first and last level won.
    EXPECT_EQ(Bytes(dir / "progress.json"), std::optional<std::string>("{\n  \"won\": [[1, 1]]\n}\n"));
}

// A progress file the game cannot use, as a player or a broken disk may leave it.
struct BrokenProgress {
    const char* name;
    // Runs before the game starts; a plain function pointer, so the lambdas given for it cannot
    // capture anything.
    void (*make)(const TempDir& dir);
    const char* says;
};

class LevelMapBrokenFile : public ::testing::TestWithParam<BrokenProgress> {};

TEST_P(LevelMapBrokenFile, ShowsTheLevelsBeforeTheOneReachedAndKeepsTheFile) {
    TempDir dir;
    dir.Write("elsewhere/notes.txt", "a document of the player's\n");
    GetParam().make(dir);
    // The game's data lives in a subfolder, which leaves the document in `elsewhere` outside it.
    TestGame game({.set = {{"level", "2"}}, .dataDir = dir / "data"});
    json s = State(game);
    bool warned = false;
    for (const json& line : s["log"]) {
        const std::string text = line["text"];
        // All three fragments must stand in the same log line; spread over several lines they do
        // not count.
        if (text.find("progress file") != std::string::npos &&
            text.find(GetParam().says) != std::string::npos &&
            text.find("kept as progress.json.corrupt") != std::string::npos)
            warned = true;
    }
    EXPECT_TRUE(warned) << s["log"];
    game.Click("btn_levels");
    json map = State(game)["map"];
    EXPECT_EQ(map["levels"][0]["won"], true);
    EXPECT_EQ(map["levels"][1]["won"], true);
    EXPECT_EQ(map["levels"][2]["current"], true);
    EXPECT_EQ(Bytes(dir / "elsewhere/notes.txt"), std::optional<std::string>("a document of the player's\n"));
    // Asks about the entry itself, so a link that was renamed counts as kept whatever it points
    // to.
    EXPECT_TRUE(fs::exists(fs::symlink_status(dir / "data/progress.json.corrupt")))
        << "the damaged file is kept";
}

INSTANTIATE_TEST_SUITE_P(
    LevelMap, LevelMapBrokenFile,
    ::testing::Values(
        BrokenProgress{"NotJson", [](const TempDir& d) { d.Write("data/progress.json", "won: 1-3"); },
                       "data/progress.json"},
        BrokenProgress{"BackwardsRange",
                       [](const TempDir& d) { d.Write("data/progress.json", "{\"won\": [[3, 1]]}"); },
                       "won[0]: expected 1 <= first <= last"},
        BrokenProgress{"LinkToADocument",
                       [](const TempDir& d) {
                           // create_symlink does not make missing parent folders, so `data` has to
                           // exist first.
                           fs::create_directories(d / "data");
                           // The target comes first and the new link second.
                           fs::create_symlink(d / "elsewhere/notes.txt", d / "data/progress.json");
                       },
                       "progress.json"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
