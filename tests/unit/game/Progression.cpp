// Level progression: the asset played for a level index, the loop past the last asset that leaves
// the tutorial levels out, and the developer override.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "board/LevelSpawnManager.h"
#include "data/GameContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/SA.h"
#include "tests/support/TestGame.h"

using StandardAssets::SA;

namespace {

// A folder of `count` copies of a valid level file, for the selection to load from.
class ProgressionTable : public ::testing::Test {
protected:
    // The content is loaded from the real assets first and the folder is switched afterwards, so
    // just the level files come from the copies.
    void SetUp() override {
        GameSession::ResetProcess();
        ASSERT_EQ(GameContent::Load(TestGame::SourceDir() / "assets"), "");
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder =
            std::filesystem::temp_directory_path() / ("shelfcrew-progression-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "Levels");
        // The copies are identical, so the tests tell the chosen level by levelName and not by its
        // content.
        for (int n = 1; n <= 20; ++n) {
            std::filesystem::copy_file(TestGame::Fixture("levels/single.json"),
                                       folder / "Levels" / ("Level " + std::to_string(n) + ".json"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        saved = GameContent::assetsDir;
        GameContent::assetsDir = folder;
    }
    // The old folder is put back before the copies are deleted, so the shared path does not point
    // at a removed folder.
    void TearDown() override {
        GameContent::assetsDir = saved;
        std::filesystem::remove_all(folder);
        GameSession::ResetProcess();
    }
    // Sets the inputs of the selection and runs nothing; the caller then calls SetValues and
    // GetLevel, in that order.
    LevelSpawnManager* Spawner(int levelCount, std::vector<int> tutorials) {
        auto* s = engine::GameObject::Create("spawner")->AddComponent<LevelSpawnManager>();
        s->levelCount = levelCount;
        s->tutorialLevels = std::move(tutorials);
        return s;
    }
    std::filesystem::path folder, saved;
};

// The first field is the saved index to play; the others are what the spawner must hold after
// GetLevel.
struct Row {
    int level, levelNumber;
    bool looped;
    std::size_t listSize;
    int levelName, loops;
};

// Below 20 the index plus one is the asset number. Past that the list drops the tutorials and
// holds 4 to 20, 17 entries. The expected position is (index - 3) % 17 and the loop count (index -
// 3) / 17: index 36 gives 33, so position 16, asset 20, loop 1; index 37 gives 34, so position 0,
// asset 4, loop 2.
TEST_F(ProgressionTable, TwentyLevelsWithThreeTutorials) {
    const Row rows[] = {
        {0, 1, false, 20, 1, 0},   {19, 20, false, 20, 20, 0}, {20, 21, true, 17, 4, 1},
        {36, 37, true, 17, 20, 1}, {37, 38, true, 17, 4, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        // Removes the spawner of the row before, so each row starts with its own.
        engine::World::Reset();
        SA::SaveData.level = r.level;
        LevelSpawnManager* s = Spawner(20, {1, 2, 3});
        s->SetValues();
        s->GetLevel();
        EXPECT_EQ(s->levelNumber, r.levelNumber);
        EXPECT_EQ(s->looped, r.looped);
        EXPECT_EQ(s->lvlList.size(), r.listSize);
        EXPECT_EQ(s->levelName, r.levelName);
        EXPECT_EQ(s->loops, r.loops);
        EXPECT_NE(LevelSpawnManager::currentLevel, nullptr);
        if (r.looped) {
            EXPECT_EQ(s->lvlList.front(), 4);
        }
    }
}

// Tutorial 15 is not among the ten levels, so the list loses just level 1 and holds 2 to 10. The
// offset still subtracts both tutorials: (10 - 2) % 9 is 8, the last entry, 10. Subtracting one
// would give position 0 and level 2.
TEST_F(ProgressionTable, TutorialNumbersMissingFromTheListStillCountInTheOffset) {
    SA::SaveData.level = 10;
    LevelSpawnManager* s = Spawner(10, {1, 15});
    s->SetValues();
    s->GetLevel();
    EXPECT_EQ(s->lvlList.size(), 9u);
    EXPECT_EQ(s->lvlList.front(), 2);
    EXPECT_EQ(s->levelName, 10);
}

// The override replaces the level played and leaves levelName at 0, while the number and the
// looped flag still follow from the index 25.
TEST_F(ProgressionTable, TheOverridePlaysItsLevelWhateverTheIndex) {
    SA::SaveData.level = 25;
    LevelScript chosen;
    LevelSpawnManager* s = Spawner(20, {1, 2, 3});
    s->openThis = true;
    s->openThisLevel = &chosen;
    s->SetValues();
    s->GetLevel();
    EXPECT_EQ(LevelSpawnManager::currentLevel, &chosen);
    EXPECT_EQ(s->levelName, 0);
    EXPECT_EQ(s->levelNumber, 26);
    EXPECT_TRUE(s->looped);

    // Switched on without a level: the normal choice applies.
    engine::World::Reset();
    LevelSpawnManager* plain = Spawner(20, {1, 2, 3});
    plain->openThis = true;
    plain->SetValues();
    plain->GetLevel();
    // (25 - 3) % 17 is 5, and the sixth entry of the list from 4 to 20 is 9.
    EXPECT_EQ(plain->levelName, 9);
}

}  // namespace
