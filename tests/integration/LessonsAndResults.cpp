// Lessons and the result screens: once the win or lose screen opens no lesson stays over it or
// answers a tap, and a lesson that stepped aside is not counted as learnt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/PanelManager.h"
#include "framework/SA.h"
#include "presentation/TutorialManager.h"
#include "tests/support/TestGame.h"

using StandardAssets::PanelManager;
using StandardAssets::PanelType;
using StandardAssets::SA;

namespace {

std::vector<engine::GameObject*> AllLessons() {
    TutorialManager* t = TutorialManager::instance;
    return {t->tutFirst,       t->tutSecond,         t->tutForth,        t->tutChainedShelf,
            t->tutHiddenShelf, t->tutHiddenStickman, t->tutIcedStickman, t->tutChainedStickman,
            t->tutBlue,        t->tutYellow,         t->tutPurple,       t->tutPink,
            t->tutBrown};
}

std::vector<std::string> LessonsOnScreen() {
    std::vector<std::string> names;
    for (engine::GameObject* lesson : AllLessons()) {
        if (lesson != nullptr && lesson->activeInHierarchy())
            names.push_back(lesson->name());
    }
    return names;
}

int ActiveNamed(const std::string& name) {
    int n = 0;
    for (engine::GameObject* o : engine::World::Get().objects()) {
        n += o != nullptr && !o->destroyRequested() && o->name() == name && o->activeInHierarchy();
    }
    return n;
}

bool ResultShown() {
    PanelManager* panels = PanelManager::manager;
    return panels != nullptr && (panels->Shown(PanelType::win) || panels->Shown(PanelType::lose));
}

struct Ending {
    const char* name;
    const char* levelFile;  // empty: the shipped progression
    int level;
    std::vector<std::string> taps;
    bool win;
    const char* lesson;  // the lesson on screen when the level ends
    /// The obstacle lesson that must still be unlearnt afterwards, or null.
    bool StandardAssets::SaveData::*unlearnt;

    friend void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }
};

class LessonsAtTheEnd : public ::testing::TestWithParam<Ending> {};

TEST_P(LessonsAtTheEnd, StepAsideForTheResultScreen) {
    const Ending& e = GetParam();
    TestGame game({.levelFile = e.levelFile, .set = {{"level", std::to_string(e.level)}}});
    ASSERT_NE(TutorialManager::instance, nullptr);
    game.Frames(1);
    ASSERT_EQ(LessonsOnScreen(), std::vector<std::string>{e.lesson})
        << "the board should open with this lesson";
    for (const std::string& tap : e.taps) {
        game.Do(tap);
        game.Settle();
    }
    for (int i = 0; i < 600 && !ResultShown(); ++i) game.Frames(1);
    ASSERT_TRUE(ResultShown());
    ASSERT_TRUE(PanelManager::manager->Shown(e.win ? PanelType::win : PanelType::lose));
    // From the first frame the result screen is up, and while it stays.
    EXPECT_EQ(LessonsOnScreen(), std::vector<std::string>{});
    game.Settle();
    EXPECT_EQ(LessonsOnScreen(), std::vector<std::string>{});
    EXPECT_EQ(ActiveNamed("btn_close"), 0) << "a lesson's button still answers";
    EXPECT_EQ(ActiveNamed("img_tutorialHand"), 0);
    if (e.unlearnt != nullptr) {
        EXPECT_FALSE(SA::SaveData.*e.unlearnt);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, LessonsAtTheEnd,
    ::testing::Values(
        // The first level's opening lesson, left open through the win.
        Ending{"FirstLevelWon", "", 0, {"tap 0 0", "tap 1 0", "tap 2 0"}, true, "tut_first", nullptr},
        // An obstacle lesson left open through a loss.
        Ending{"IcedLessonThroughALoss",
               "iced_front.json",
               3,
               {"tap 0 0"},
               false,
               "tut_icedStickman",
               &StandardAssets::SaveData::tutIcedStickman},
        // The first level's lesson with a chained-shelf lesson waiting behind it.
        Ending{"FirstLevelLostWithALessonWaiting",
               "stuck_waiting.json",
               0,
               {"tap 1 0", "tap 0 0"},
               false,
               "tut_first",
               &StandardAssets::SaveData::tutChainedShelf}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LessonsAtTheEnd, AnObstacleLessonLeftOpenShowsAgainAtTheRetry) {
    TestGame game({.levelFile = "iced_front.json", .set = {{"level", "3"}}});
    game.Tap(0, 0);
    game.Settle();
    ASSERT_TRUE(PanelManager::manager->Shown(PanelType::lose));
    game.Click("btn_retry");
    game.Settle();
    EXPECT_EQ(LessonsOnScreen(), std::vector<std::string>{"tut_icedStickman"});
    game.Click("btn_close");
    EXPECT_TRUE(SA::SaveData.tutIcedStickman);
}

}  // namespace
