// Every shipped level is won by its saved tap order (tests/levels/level_N.txt, and any further
// level_N_WHAT.txt), played through the driver, and played mid-motion too without the board the
// game keeps leaving the scene's; past the last level the game goes on with the shipped levels
// after the tutorial ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "board/GameManager.h"
#include "data/GameSettings.h"
#include "data/LevelLoader.h"
#include "tests/support/TestGame.h"

namespace {

struct SavedScript {
    int number = 0;
    std::filesystem::path path;
    std::string what;  // empty for the level's own script
};

// Lets googletest show the file name when it prints the parameter.
void PrintTo(const SavedScript& script, std::ostream* os) {
    *os << script.path.filename().string();
}

std::vector<SavedScript> FindScripts() {
    std::vector<SavedScript> scripts;
    const std::filesystem::path folder = TestGame::SourceDir() / "tests" / "levels";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        // "level_N.txt", or "level_N_WHAT.txt" for a further tap order, with N in decimal digits.
        const std::string file = entry.path().filename().string();
        const std::string prefix = "level_", suffix = ".txt";
        if (file.size() <= prefix.size() + suffix.size() || file.rfind(prefix, 0) != 0 ||
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        const std::string stem = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
        const std::string digits = stem.substr(0, stem.find('_'));
        const std::string what = digits.size() < stem.size() ? stem.substr(digits.size() + 1) : "";
        auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        auto isWord = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit) ||
            (digits.size() < stem.size() && (what.empty() || !std::all_of(what.begin(), what.end(), isWord))))
            continue;
        scripts.push_back({std::stoi(digits), entry.path(), what});
    }
    std::sort(scripts.begin(), scripts.end(), [](const SavedScript& a, const SavedScript& b) {
        return std::tie(a.number, a.what) < std::tie(b.number, b.what);
    });
    return scripts;
}

// Strips a carriage return too, so scripts with Windows line ends work; a line of nothing but
// blanks becomes empty.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

class LevelsPlayToWin : public ::testing::TestWithParam<SavedScript> {};

struct Played {
    TestGameOptions options;
    std::vector<std::string> commands;
};

// The leading `set` lines shape the save record before the level is built, as on the command line.
Played Read(const SavedScript& script) {
    Played played;
    std::ifstream in(script.path);
    EXPECT_TRUE(in) << script.path;
    for (std::string line; std::getline(in, line);) {
        line = Trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string command, member, value;
        words >> command >> member >> value;
        if (command == "set" && played.commands.empty()) {
            played.options.set.emplace_back(member, value);
        } else if (command != "state") {
            played.commands.push_back(line);
        }
    }
    return played;
}

TEST_P(LevelsPlayToWin, ScriptEndsInAWin) {
    const SavedScript& script = GetParam();
    const Played played = Read(script);
    TestGame game(played.options);
    const auto start = nlohmann::json::parse(game.State());
    ASSERT_EQ(start["levelName"].get<int>(), script.number)
        << "the script does not play the level it is named after";

    for (const std::string& command : played.commands) game.Do(command);

    const auto end = nlohmann::json::parse(game.State());
    EXPECT_EQ(end["result"].get<std::string>(), "win")
        << "after " << played.commands.size() << " commands: " << end["grid"].size()
        << " stickmen left in the grid; log: " << end["log"].dump();
}

// Taps land while stickmen walk, items fly and shelves move: every settle but the last is a run
// of 0.3 s. The game checks its kept board against the scene after every frame with an event.
TEST_P(LevelsPlayToWin, KeptBoardHoldsMidMotion) {
    Played played = Read(GetParam());
    std::size_t last = played.commands.size();
    for (std::size_t i = 0; i < played.commands.size(); ++i) {
        if (played.commands[i].rfind("settle", 0) == 0)
            last = i;
    }
    TestGame game(played.options);
    for (std::size_t i = 0; i < played.commands.size(); ++i) {
        const bool settle = played.commands[i].rfind("settle", 0) == 0;
        game.Do(settle && i != last ? "run 0.3" : played.commands[i]);
        ASSERT_EQ(GameManager::TakeMismatch(), "") << "after line " << i + 1 << ": " << played.commands[i];
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelsPlayToWin, ::testing::ValuesIn(FindScripts()),
                         [](const ::testing::TestParamInfo<SavedScript>& info) {
                             std::string name = "Level" + std::to_string(info.param.number);
                             return info.param.what.empty() ? name : name + "_" + info.param.what;
                         });

TEST(ShippedSequence, PastTheLastLevelStartsAgainAfterTheTutorialLevels) {
    const std::filesystem::path assets = TestGame::SourceDir() / "assets";
    const int count = LevelLoader::CountLevelFiles(assets);
    std::string error;
    const auto settings = GameSettings::Load(assets / "GameSettings.json", &error);
    ASSERT_TRUE(settings) << error;
    std::vector<int> looped;
    for (int n = 1; n <= count; ++n) {
        if (std::find(settings->tutorialLevels.begin(), settings->tutorialLevels.end(), n) ==
            settings->tutorialLevels.end())
            looped.push_back(n);
    }
    ASSERT_FALSE(looped.empty());
    const int tutorials = static_cast<int>(settings->tutorialLevels.size());
    const int pass = static_cast<int>(looped.size());
    // The level index (levels won) against the level file played.
    const std::vector<std::pair<int, int>> cases = {
        {count - 1, count},                 // the last level
        {count, looped.front()},            // the first after it
        {count + pass - 1, looped.back()},  // the end of the first pass
        {count + pass, looped.front()},     // and the next one
        {count + 2 * pass + 1, looped.at(1)},
    };
    for (const auto& [index, played] : cases) {
        TestGame game({.set = {{"level", std::to_string(index)}}});
        EXPECT_EQ(nlohmann::json::parse(game.State())["levelName"].get<int>(), played)
            << "with " << index << " levels won";
    }
    EXPECT_EQ(tutorials + pass, count);
}

}  // namespace
