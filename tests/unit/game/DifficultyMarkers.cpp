// A Hard or VeryHard level keeps its marker on the in-game bar after the banner has gone; a
// Normal level shows neither.
#include <gtest/gtest.h>

#include "board/DifficultyManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "tests/support/TestGame.h"

namespace {

struct Marked {
    const char* fixture;
    bool hard, veryHard;
};
class DifficultyMarkers : public ::testing::TestWithParam<Marked> {};

TEST_P(DifficultyMarkers, ShowForTheWholeLevel) {
    TestGame game({.levelFile = GetParam().fixture, .set = {{"level", "3"}}});
    DifficultyManager* d = DifficultyManager::instance;
    ASSERT_NE(d->hardObj, nullptr);
    ASSERT_NE(d->veryhardObj, nullptr);
    game.Run(2);  // the banner is over
    EXPECT_FALSE(d->panelBackground->gameObject().activeInHierarchy());
    EXPECT_EQ(d->hardObj->activeInHierarchy(), GetParam().hard);
    EXPECT_EQ(d->veryhardObj->activeInHierarchy(), GetParam().veryHard);
}

INSTANTIATE_TEST_SUITE_P(Levels, DifficultyMarkers,
                         ::testing::Values(Marked{"single.json", false, false},
                                           Marked{"difficulty_hard.json", true, false},
                                           Marked{"difficulty_veryhard.json", false, true}),
                         [](const auto& info) {
                             std::string name = info.param.fixture;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
