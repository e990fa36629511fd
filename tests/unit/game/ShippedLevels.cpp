// Every shipped level file reads against the shipped item catalog and passes the level check: the
// game reads a level only when it is played, so this is where a broken one is caught.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameContent.h"
#include "data/LevelValidator.h"
#include "tests/support/TestGame.h"

namespace {

std::vector<int> LevelNumbers() {
    std::vector<int> numbers;
    int count = LevelLoader::CountLevelFiles(TestGame::SourceDir() / "assets");
    for (int n = 1; n <= count; ++n) numbers.push_back(n);
    return numbers;
}

class ShippedLevels : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        GameSession::ResetProcess();
        ASSERT_EQ(GameContent::Load(TestGame::SourceDir() / "assets"), "");
    }
};

TEST_P(ShippedLevels, ReadsAndCanBePlayed) {
    LevelLoader::Result loaded = GameContent::LoadLevel(GetParam());
    ASSERT_TRUE(loaded.level) << loaded.error;
    EXPECT_EQ(ValidateLevel(*loaded.level), "");
}

TEST(ShippedLevelFiles, AreThere) {
    EXPECT_GE(LevelNumbers().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedLevels, ::testing::ValuesIn(LevelNumbers()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
