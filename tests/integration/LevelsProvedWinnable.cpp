// Every shipped level is proved winnable on the board model with four slots, never buying the fifth
// (coins come only from wins, so a level that needs it can lock a player out for good), and its
// saved tap order is the solver's line. LevelsPlayToWin replays those scripts through the game.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/LevelLoader.h"
#include "level/authoring/LevelProof.h"
#include "level/authoring/ShippedLevels.h"
#include "tests/support/TestGame.h"

namespace {

const ShippedLevels& Shipped() {
    static const ShippedLevels shipped = ShippedLevels::Load(TestGame::SourceDir() / "assets");
    EXPECT_EQ(shipped.error, "");
    return shipped;
}

std::vector<int> Numbers() {
    std::vector<int> numbers;
    for (int n = 1; n <= LevelLoader::CountLevelFiles(TestGame::SourceDir() / "assets"); ++n)
        numbers.push_back(n);
    return numbers;
}

class LevelsProvedWinnable : public ::testing::TestWithParam<int> {};

TEST_P(LevelsProvedWinnable, ByTheSolverWhoseLineIsTheSavedScript) {
    const int number = GetParam();
    const ShippedLevels& content = Shipped();
    ASSERT_LE(number, static_cast<int>(content.levels.size()));
    const LevelScript& level = content.levels[static_cast<std::size_t>(number - 1)];
    const LevelProof proof(content.settings, level, number, false);
    const SolveResult result = proof.Solve();
    ASSERT_TRUE(result.winnable) << (result.complete ? "cannot be won" : "no win found")
                                 << " with four slots after " << result.nodes << " boards";
    std::ifstream in(TestGame::SourceDir() / "tests" / "levels" /
                     ("level_" + std::to_string(number) + ".txt"));
    ASSERT_TRUE(in) << "no saved script";
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_EQ(saved.str(), proof.Script(result.moves))
        << "write it again: shelfcrew-level solve --all --scripts tests/levels";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelsProvedWinnable, ::testing::ValuesIn(Numbers()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
