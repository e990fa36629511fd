// The driver and the command line as a tester uses them: bad lines and flags, a won level leading
// through the coin reward to the next level, progress surviving a restart, and replay determinism.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/driver/CommandLine.h"
#include "app/driver/Driver.h"
#include "framework/SA.h"
#include "engine/core/Log.h"
#include "tests/fixtures/TempDir.h"
#include "tests/support/TestGame.h"

using StandardAssets::SA;

namespace {

struct BadLine {
    const char* script;
    const char* message;
};

class DriverErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(DriverErrors, StopTheRunWithTheLineAndWhatIsWrong) {
    GameSession::ResetProcess();
    GameSession session;
    SessionOptions options;
    options.assets = TestGame::SourceDir() / "assets";
    options.dataDir = std::filesystem::temp_directory_path() / ("shelfcrew-driver-" + std::to_string(::getpid()));
    ASSERT_EQ(session.Prepare(options), "");
    std::ostringstream out, err;
    Driver driver(session, out, err);
    std::istringstream script(GetParam().script);
    EXPECT_EQ(driver.Run(script), 2);
    EXPECT_NE(err.str().find(GetParam().message), std::string::npos) << err.str();
    std::filesystem::remove_all(*options.dataDir);
    GameSession::ResetProcess();
}

INSTANTIATE_TEST_SUITE_P(
    Driver, DriverErrors,
    ::testing::Values(BadLine{"state\njump 1 2\n", "error: line 2: unknown command 'jump'"},
                      BadLine{"# comment\n\ntap 1\n", "error: line 3: tap takes two whole numbers X Y"},
                      BadLine{"tap a b\n", "error: line 1: tap takes two whole numbers"},
                      BadLine{"set levle 3\n", "error: line 1: "},
                      BadLine{"set level three\n", "error: line 1: "},
                      BadLine{"run -1\n", "error: line 1: run takes a number of seconds"},
                      BadLine{"settle soon\n", "error: line 1: settle takes an optional number of seconds"},
                      BadLine{"state extra\n", "error: line 1: state takes no argument"},
                      BadLine{"set privacyPolicyAccepted true\nclick btn_nowhere\n",
                              "error: line 2: no active UI element named 'btn_nowhere'"},
                      BadLine{"set privacyPolicyAccepted true\ntap-slot 9\n", "error: line 2: no slot 9"},
                      BadLine{"screenshot shot.png\n", "error: line 1: screenshot: not available headless"},
                      BadLine{"alert\n", "error: line 1: alert takes the label of a button"},
                      BadLine{"set privacyPolicyAccepted true\nalert OK\n",
                              "error: line 2: alert: no alert is waiting for an answer"},
                      BadLine{"alert Cancel\n",
                              "error: line 1: alert: the alert \"Privacy Policy\" has no button \"Cancel\" (it has "
                              "\"OK\", \"Privacy Policy\")"},
                      BadLine{"set privacyPolicyAccepted true\nstate\nrun 1e9\n",
                              "error: line 3: run takes a number of seconds from 0 to 86400, not \"1e9\""},
                      BadLine{"run 1e300\n", "error: line 1: run takes a number of seconds from 0 to 86400"},
                      BadLine{"run 0x10\n", "error: line 1: run takes a number of seconds from 0 to 86400, not \"0x10\""},
                      BadLine{"run nan\n", "error: line 1: run takes a number of seconds"},
                      BadLine{"settle 86401\n", "error: line 1: settle takes an optional number of seconds from 0 to 86400"},
                      BadLine{"settle inf\n", "error: line 1: settle takes an optional number of seconds"}));

TEST(DriverState, IsOneValidJsonLineWhateverTheLogHolds) {
    TestGame game({.levelFile = "single.json"});
    engine::Log::Warning("SA: could not save to /data/\xFF\xFEshelfcrew/save.data: Read-only file system");
    const std::string line = game.State();
    ASSERT_EQ(line.find('\n'), line.size() - 1) << "one line";
    nlohmann::json state = nlohmann::json::parse(line);
    bool found = false;
    for (const auto& entry : state["log"]) {
        if (entry["text"] == "SA: could not save to /data/\xEF\xBF\xBD\xEF\xBF\xBDshelfcrew/save.data: Read-only file system") {
            found = true;
        }
    }
    EXPECT_TRUE(found) << line;
}

TEST(DriverRun, AcceptsDecimalSecondsUpToTheLimit) {
    TestGame game({.levelFile = "single.json"});
    const double before = nlohmann::json::parse(game.State())["time"];
    game.Do("run 0.5");
    game.Do("run 1e0");
    const double after = nlohmann::json::parse(game.State())["time"];
    EXPECT_NEAR(after - before, 1.5, 1e-6);
}

// Levels are read when played: a broken one ends the run at boot, naming the file.
TEST(DriverErrors, ABrokenLevelFileStopsTheBootNamingIt) {
    GameSession::ResetProcess();
    TempDir assets;
    const std::filesystem::path shipped = TestGame::SourceDir() / "assets";
    std::filesystem::copy(shipped, assets.path(), std::filesystem::copy_options::recursive |
                                                      std::filesystem::copy_options::overwrite_existing);
    const std::filesystem::path broken = assets.Write("Levels/Level 2.json", R"({"stages": [{"topWidth": "3"}]})");
    GameSession session;
    SessionOptions options;
    options.assets = assets.path();
    options.dataDir = assets / "data";
    ASSERT_EQ(session.Prepare(options), "");
    std::ostringstream out, err;
    Driver driver(session, out, err);
    std::istringstream script("set privacyPolicyAccepted true\nset level 1\nstate\n");
    EXPECT_EQ(driver.Run(script), 2);
    EXPECT_NE(err.str().find("error: line 3: " + broken.string() + ": stages[0].topWidth: "), std::string::npos)
        << err.str();
    GameSession::ResetProcess();
}

TEST(DriverTaps, AnEmptyCellWarnsAndDoesNothingElse) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "3"}}});
    game.Tap(4, 4);
    EXPECT_NE(game.driverErrors().find("warning: line"), std::string::npos);
    EXPECT_NE(game.driverErrors().find("no stickman at (4, 4)"), std::string::npos);
    EXPECT_TRUE(SA::IsGame());
}

struct Flags {
    std::vector<std::string> args;
    const char* error;  // empty: accepted
};

class CommandLineFlags : public ::testing::TestWithParam<Flags> {};

TEST_P(CommandLineFlags, AcceptOrNameTheFault) {
    std::string error;
    auto parsed = CommandLine::Parse(GetParam().args, &error);
    if (std::string(GetParam().error).empty()) {
        EXPECT_TRUE(parsed.has_value()) << error;
    } else {
        EXPECT_FALSE(parsed.has_value());
        EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Program, CommandLineFlags,
    ::testing::Values(Flags{{"--headless", "--script", "-", "--seed", "9", "--size", "720x1280"}, ""},
                      Flags{{"--help"}, ""}, Flags{{"--fullscreen"}, "unknown flag '--fullscreen'"},
                      Flags{{"--seed", "-3"}, "--seed needs a non-negative whole number"},
                      Flags{{"--size", "wide"}, "--size needs WIDTHxHEIGHT"},
                      Flags{{"--size", "10x10"}, "--size needs WIDTHxHEIGHT"},
                      Flags{{"--script"}, "--script needs a file name"},
                      Flags{{"--record", "-"}, "--record needs a file name"},
                      Flags{{"--record", "taps.txt"}, ""},
                      Flags{{"--record", "taps.txt", "--headless"}, "it cannot be used with --headless"},
                      Flags{{"--script", "play.txt", "--record", "taps.txt"}, "it cannot be used with --script"},
                      Flags{{"--headless", "--script", "/"}, "--script /: is a folder, not a driver script"}));

TEST(CommandLineFlags, DevAsksForTheDevelopmentBuild) {
    std::string error;
    EXPECT_TRUE(CommandLine::Parse({"--headless", "--dev"}, &error)->session.developmentBuild) << error;
    EXPECT_FALSE(CommandLine::Parse({"--headless"}, &error)->session.developmentBuild) << error;
    EXPECT_NE(std::string(CommandLine::Usage()).find("--dev"), std::string::npos);
}

TEST(LevelToLevel, WinCoinsReloadTheGameSceneWithTheNextLevel) {
    TestGame game({.set = {{"level", "0"}}});
    game.Do("tap 0 0");
    game.Do("tap 1 0");
    game.Do("tap 2 0");
    game.Settle();
    auto won = nlohmann::json::parse(game.State());
    ASSERT_EQ(won["result"], "win") << won.dump();
    EXPECT_EQ(won["level"], 1);
    EXPECT_EQ(won["coins"], 5);
    std::int64_t loads = game.session().scenesLoaded();
    game.Click("btn_continue");
    game.Settle();
    EXPECT_GT(game.session().scenesLoaded(), loads);
    auto next = nlohmann::json::parse(game.State());
    EXPECT_EQ(next["result"], "none");
    EXPECT_EQ(next["levelNumber"], 2);
    EXPECT_TRUE(next["isGame"].get<bool>());
}

TEST(LevelToLevel, ProgressSurvivesARestart) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("shelfcrew-restart-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        TestGame game({.dataDir = dir});
        game.Do("tap 0 0");
        game.Do("tap 1 0");
        game.Do("tap 2 0");
        game.Settle();
        ASSERT_EQ(SA::SaveData.level, 1);
        SA::SaveData.coins += 50;  // bought nothing, saved nothing: must not persist
    }
    {
        TestGame game({.dataDir = dir});
        EXPECT_EQ(SA::SaveData.level, 1);
        EXPECT_EQ(SA::SaveData.coins, 5);
    }
    std::filesystem::remove_all(dir);
}

std::string Replay(std::uint64_t seed) {
    TestGame game({.seed = seed, .levelFile = "collect_order.json", .set = {{"level", "3"}}});
    std::string all;
    for (const char* line : {"tap 0 0", "run 0.3", "tap 1 0", "settle", "tap 2 0", "settle"}) {
        game.Do(line);
        all += game.State();
    }
    return all;
}

TEST(Replay, ScriptAndSeedReplayIdentically) {
    std::string first = Replay(11);
    EXPECT_EQ(first, Replay(11));
    std::size_t hash = std::hash<std::string>{}(first);
    // A deliberate change of play shows here; review it, then update the value.
    std::cout << "replay hash " << hash << "\n";
}

}  // namespace
