// Every shipped level is proved winnable on the board model, without buying the fifth slot except on
// the levels that teach buying it (which cannot be won without), and its saved tap order is the
// solver's line. LevelsPlayToWin replays those scripts through the game.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "level/ItemDatas.h"
#include "level/LevelLoader.h"
#include "level/authoring/LevelProof.h"
#include "presentation/GameSettings.h"
#include "tests/support/TestGame.h"

namespace {

struct Content {
    GameSettings settings;
    ItemDatas catalog;
    int levels = 0;
};

const Content& Shipped() {
    static const Content content = [] {
        Content c;
        const std::filesystem::path assets = TestGame::SourceDir() / "assets";
        std::string error;
        auto settings = GameSettings::Load(assets / "GameSettings.json", &error);
        EXPECT_TRUE(settings) << error;
        if (settings) c.settings = std::move(*settings);
        auto catalog = ItemDatas::LoadFromFile(assets / "ItemDatas.json");
        EXPECT_TRUE(catalog.catalog) << catalog.error;
        if (catalog.catalog) c.catalog = std::move(*catalog.catalog);
        c.levels = LevelLoader::CountLevelFiles(assets);
        return c;
    }();
    return content;
}

std::vector<int> Numbers() {
    std::vector<int> numbers;
    for (int n = 1; n <= LevelLoader::CountLevelFiles(TestGame::SourceDir() / "assets"); ++n) numbers.push_back(n);
    return numbers;
}

class LevelsProvedWinnable : public ::testing::TestWithParam<int> {};

TEST_P(LevelsProvedWinnable, ByTheSolverWhoseLineIsTheSavedScript) {
    const int number = GetParam();
    const Content& content = Shipped();
    auto level = LevelLoader::LoadLevelByNumber(TestGame::SourceDir() / "assets", number, content.catalog);
    ASSERT_TRUE(level.level) << level.error;
    const bool buys = LevelProof::TeachesTheFifthSlot(number);
    const LevelProof proof(content.settings, *level.level, number, buys);
    const SolveResult result = proof.Solve();
    ASSERT_TRUE(result.winnable) << (result.complete ? "cannot be won" : "no win found") << " after " << result.nodes
                                 << " boards";
    if (buys) {
        const SolveResult without = LevelProof(content.settings, *level.level, number, false).Solve();
        EXPECT_TRUE(without.complete && !without.winnable) << "a level that teaches buying the fifth slot needs it";
    }
    std::ifstream in(TestGame::SourceDir() / "tests" / "levels" / ("level_" + std::to_string(number) + ".txt"));
    ASSERT_TRUE(in) << "no saved script";
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_EQ(saved.str(), proof.Script(result.moves))
        << "write it again: shelfcrew-level solve --all --scripts tests/levels";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelsProvedWinnable, ::testing::ValuesIn(Numbers()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
