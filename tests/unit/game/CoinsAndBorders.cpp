// The win reward's coin flights, the flying images' curve, the stage circles and the borders.
#include <gtest/gtest.h>

#include <vector>

#include "board/BorderManager.h"
#include "board/CoinScript.h"
#include "board/LevelSpawnManager.h"
#include "board/SettingsScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "framework/PanelManager.h"
#include "framework/SA.h"
#include "presentation/CoinMover.h"
#include "presentation/CurveManager.h"
#include "presentation/TopPanelScript.h"
#include "presentation/UIMover.h"
#include "presentation/UI_StageCircle.h"
#include "tests/support/TestGame.h"

using StandardAssets::SA;

namespace {

// Ten coins fly for a reward of 5: the counter climbs with them and ends at the saved balance.
TEST(CoinReward, TenCoinsCountUpToTheSavedBalanceAndTheLastOneReloads) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "3"}, {"coins", "7"}}});
    SA::EndGame(true, 0, false, true);
    ASSERT_EQ(SA::SaveData.coins, 12);
    ASSERT_EQ(CoinScript::instance->shown(), 7);  // shows the balance of the scene start
    std::int64_t loads = game.session().scenesLoaded();
    CoinMover::instance->GetWinCoinsVisual();
    CoinMover::instance->GetWinCoinsVisual();  // once per scene
    EXPECT_EQ(UIMover::flying, 1);             // the first leaves at once, the others 0.02 s apart
    double start = engine::Time::unscaledTime();
    double lastArrival = 0;
    std::vector<int> shown;
    for (int i = 0; i < 120 && game.session().scenesLoaded() == loads; ++i) {
        game.Frames(1);
        if (CoinScript::instance == nullptr || game.session().scenesLoaded() != loads)
            continue;
        if (shown.empty() || shown.back() != CoinScript::instance->shown())
            shown.push_back(CoinScript::instance->shown());
        if (lastArrival == 0 && UIMover::flying == 0)
            lastArrival = engine::Time::unscaledTime() - start;
    }
    EXPECT_GE(lastArrival, 0.18 + 0.5 - 1.0 / 60);
    EXPECT_LE(lastArrival, 0.18 + 0.75 + 1.0 / 60);
    EXPECT_EQ(shown, (std::vector<int>{7, 8, 9, 10, 11, 12}));  // one by one, never past the balance
    game.Settle();
    EXPECT_GT(game.session().scenesLoaded(), loads);
    EXPECT_EQ(CoinScript::instance->shown(), SA::SaveData.coins);
}

TEST(CoinReward, TheCounterIsDrawnAboveTheResultScreens) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "3"}}});
    engine::Transform& coins = CoinScript::instance->transform();
    // The win screen is built when first shown: it must take its place under the counter then.
    StandardAssets::PanelManager::manager->WinPanel();
    for (const char* result : {"pan_win", "pan_lose"}) {
        engine::Transform* panel = coins.parent()->Find(result);
        ASSERT_NE(panel, nullptr) << result;
        EXPECT_GT(coins.GetSiblingIndex(), panel->GetSiblingIndex()) << result;  // later siblings draw on top
    }
}

TEST(CoinReward, ControlPointOfAFlightThatGoesNowhereIsItsStart) {
    engine::World::Reset();
    engine::GameObject* go = engine::GameObject::Create("flyer");
    auto* mover = go->AddComponent<UIMover>();
    mover->StartMove({100, 200, 0}, {100, 200, 0}, 0.5f, {});
    EXPECT_EQ(mover->mid, (engine::Vector3{100, 200, 0}));
    // A parameter beyond 1 is held at the end point, so a late frame can't overshoot.
    EXPECT_EQ(CurveManager::Curve({0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 2.0f), (engine::Vector3{2, 0, 0}));
    // Halfway, the quadratic curve weighs its points 0.25, 0.5 and 0.25: x = 0.5 x 1 + 0.25 x 2 =
    // 1 and y = 0.5 x 2 = 1.
    EXPECT_EQ(CurveManager::Curve({0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 0.5f), (engine::Vector3{1, 1, 0}));
    engine::World::Reset();
    UIMover::flying = 0;
}

TEST(StageCircles, OneCirclePerStageWithTheOuterConnectorsHidden) {
    TestGame game({.levelFile = "two_stages.json", .set = {{"level", "3"}}});
    auto* top = engine::GameObject::Find("pan_stages")->GetComponent<TopPanelScript>();
    ASSERT_EQ(top->stageCircles.size(), 2u);
    // Connectors join neighbouring circles, so the first has none on its left and the last none on
    // its right.
    EXPECT_FALSE(top->stageCircles[0]->leftWhite->activeSelf());
    EXPECT_TRUE(top->stageCircles[0]->rightOutline->activeSelf());
    EXPECT_FALSE(top->stageCircles[1]->rightOutline->activeSelf());
    EXPECT_TRUE(top->stageCircles[0]->yellow->activeSelf());
    // Both stages are built; only stage 0 plays, 15 units to the left of stage 1.
    ASSERT_EQ(LevelSpawnManager::scr->stageTransforms.size(), 2u);
    EXPECT_EQ(LevelSpawnManager::scr->stageTransforms[1]->position(), (engine::Vector3{15, 0, 0}));
}

TEST(Borders, FlankEachStagesGrid) {
    TestGame game({.levelFile = "close_up.json", .set = {{"level", "3"}}});
    BorderManager* borders = BorderManager::instance;
    EXPECT_TRUE(borders->left[0]->activeSelf());
    EXPECT_FALSE(borders->left[1]->activeSelf());
    // The borders stand one cell outside the grid, at columns 3 and -1 of the front row.
    engine::Vector3 right = SettingsScript::GetBottomPos({3, 0}, 0);
    engine::Vector3 left = SettingsScript::GetBottomPos({-1, 0}, 0);
    EXPECT_NEAR(engine::Vector3::Distance(borders->right[0]->transform().position(), right), 0, 1e-4f);
    EXPECT_NEAR(engine::Vector3::Distance(borders->left[0]->transform().position(), left), 0, 1e-4f);
}

}  // namespace
