// The level labels of the in-game bar and the result screens name the level as it stands when
// each is first shown: the one being played, the one just won, the one just lost.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/SA.h"
#include "tests/support/TestGame.h"

using StandardAssets::SA;

namespace {

std::string Label(const char* name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    if (object == nullptr)
        return "(" + std::string(name) + " not shown)";
    return object->GetComponent<engine::Text>()->text;
}

TEST(LevelLabels, TheWinScreenNamesTheLevelJustWon) {
    TestGame game({.set = {{"level", "0"}}});
    EXPECT_EQ(Label("txt_level"), "LEVEL 1");
    for (int x = 0; x < 3; ++x) {
        game.Tap(x, 0);
        game.Settle();
    }
    ASSERT_EQ(SA::SaveData.level, 1);
    EXPECT_EQ(Label("txt_completed"), "LEVEL 1 COMPLETED!");
}

TEST(LevelLabels, TheLoseScreenNamesTheLevelJustLost) {
    TestGame game({.levelFile = "iced_front.json", .set = {{"level", "3"}}});
    game.Tap(0, 0);
    game.Settle();
    ASSERT_FALSE(SA::IsGame());
    EXPECT_EQ(Label("txt_failed"), "LEVEL 4 FAILED!");
}

}  // namespace
