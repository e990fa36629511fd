// Deciding a level: the win at the last landing, the full row, a finished stickman holding the
// row open, chained fronts, the first level's exception, and a chained shelf hiding a colour.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "board/SlotObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "framework/PanelManager.h"
#include "framework/SA.h"
#include "level/ItemScript.h"
#include "tests/support/TestGame.h"

using StandardAssets::SA;

namespace {

// Plays small fixture levels through TestGame and checks the exact moment and the way a level is
// decided. The tests tap grid cells or write stickmen straight into slots, advance frames, and
// then read SA::IsGame() and the JSON state. GameManager, SA and the moving objects are reached
// through static members, so a test sees the effects of its taps without passing the game around.
// Each StateOf call parses a new snapshot; a value kept from an earlier call does not follow later
// frames.
nlohmann::json StateOf(TestGame& game) { return nlohmann::json::parse(game.State()); }

// A snapshot without a panels entry gives false: indexing the non-const json adds a null there,
// and looping over null does nothing.
bool PanelShown(TestGame& game, const std::string& kind) {
    nlohmann::json state = StateOf(game);
    for (const auto& p : state["panels"]) {
        if (p == kind) return true;
    }
    return false;
}

TEST(EndOfLevel, WinAtTheLastLandingThenTheWinPanelASecondLater) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "3"}}});
    ClickableObject* s = game.StickmanAt(0, 0);
    game.Tap(0, 0);
    // Advances one frame at a time so the loop stops on the very frame that decides the level. The
    // limit of 600 turns a level that is never decided into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 600 && SA::IsGame(); ++i) game.Frames(1);
    ASSERT_FALSE(SA::IsGame());
    // Decided at the landing of the third item, before the stickman sets off.
    EXPECT_EQ(s->LandedCount(), 3);
    EXPECT_FALSE(s->isMoving);
    EXPECT_TRUE(GameManager::instance->ps_win->isPlaying());
    EXPECT_EQ(SA::SaveData.level, 4);
    EXPECT_EQ(SA::SaveData.coins, 5);
    EXPECT_FALSE(PanelShown(game, "win"));
    // The two runs straddle one second: no panel after 0.95 s, a panel after 1.05 s.
    game.Run(0.95f);
    EXPECT_FALSE(PanelShown(game, "win"));
    game.Run(0.1f);
    EXPECT_TRUE(PanelShown(game, "win"));
    EXPECT_EQ(StateOf(game)["result"], "win");
}

class FullRow : public ::testing::Test {
protected:
    void Start() {
        game = std::make_unique<TestGame>(TestGameOptions{.levelFile = "full_row.json", .set = {{"level", "3"}}});
        // Three taps leave one place in the row, so the level must still be open here; the fourth
        // tap made by each test is the one that matters.
        for (int x = 0; x < 3; ++x) game->Tap(x, 0);
        game->Settle();
        ASSERT_TRUE(SA::IsGame());
    }
    std::unique_ptr<TestGame> game;
};

TEST_F(FullRow, FourWaitingStickmenWithNothingToCollectLose) {
    Start();
    game->Tap(3, 0);
    game->Settle();
    EXPECT_FALSE(SA::IsGame());
    EXPECT_EQ(StateOf(*game)["result"], "lose");
    EXPECT_TRUE(PanelShown(*game, "lose"));
    EXPECT_EQ(SA::SaveData.level, 3);  // a loss changes nothing
}

TEST_F(FullRow, AFinishedStickmanStillInItsSlotKeepsTheRowOpen) {
    Start();
    ClickableObject* first = game->Slot(0)->myObj;
    ItemScript* fake = reinterpret_cast<ItemScript*>(first);
    game->Tap(3, 0);
    game->Frames(1);
    // Filled in after the fourth tap, while that stickman is still on its way, so the check at its
    // landing finds a full row whose first occupant already has three items.
    first->myItems = {fake, fake, fake};  // three items, not yet gone
    while (!ClickableObject::movingObjects.empty()) game->Frames(1);
    // Extra frames after the last landing give a wrongly made decision time to show.
    game->Frames(20);
    EXPECT_TRUE(SA::IsGame());
    // With the list empty again the same four occupants are merely waiting, so the next check ends
    // the level. This shows that the three items alone had kept it open.
    first->myItems.clear();
    GameManager::CheckGameConditions();
    EXPECT_FALSE(SA::IsGame());
}

TEST(EndOfLevel, ChainedFrontsLoseOnlyWithFewerThanTwoFreeSlots) {
    TestGame game({.levelFile = "chained_front.json", .set = {{"level", "3"}}});
    ASSERT_TRUE(GameManager::OnlyChain());
    GameManager::CheckGameConditions();
    EXPECT_TRUE(SA::IsGame());
    // Slots are assigned directly, without taps or movement. Three of the four are now taken, and
    // 4 - 3 = 1 free slot is below the two that a chained pair needs.
    game.Slot(0)->myObj = game.StickmanAt(0, 0);
    game.Slot(1)->myObj = game.StickmanAt(1, 0);
    game.Slot(2)->myObj = game.StickmanAt(2, 0);
    GameManager::CheckGameConditions();  // two free: still two... one free slot left
    EXPECT_FALSE(SA::IsGame());
    for (int i = 0; i < 3; ++i) game.Slot(i)->myObj = nullptr;
}

// The other side of the limit: with two stickmen placed, 4 - 2 = 2 slots stay free, a chained pair
// still fits, and the level goes on.
TEST(EndOfLevel, ChainedFrontsWithTwoFreeSlotsDecideNothing) {
    TestGame game({.levelFile = "chained_front.json", .set = {{"level", "3"}}});
    game.Slot(0)->myObj = game.StickmanAt(0, 0);
    game.Slot(1)->myObj = game.StickmanAt(1, 0);
    GameManager::CheckGameConditions();
    EXPECT_TRUE(SA::IsGame());
    game.Slot(0)->myObj = nullptr;
    game.Slot(1)->myObj = nullptr;
}

// The level is text because it goes straight into the save settings given to TestGame.
struct Stuck {
    const char* level;
    bool lost;
};
class StuckWaiting : public ::testing::TestWithParam<Stuck> {};

// The grid empties while GREEN waits for pears behind a chain: a loss, except on the first level.
TEST_P(StuckWaiting, ChainedShelfHidingTheLastColour) {
    TestGame game({.levelFile = "stuck_waiting.json", .set = {{"level", GetParam().level}}});
    game.Tap(1, 0);
    game.Tap(0, 0);
    game.Settle();
    // These two checks establish the stuck position itself, so the result below depends on the
    // level number alone.
    EXPECT_TRUE(GameManager::GetBottomObjects().empty());
    EXPECT_TRUE(GameManager::NoCollect());
    EXPECT_EQ(SA::IsGame(), !GetParam().lost);
}

// Level 0 is the excepted first level and 1 is the nearest one after it. The generator names the
// cases level0, level1 and level7.
INSTANTIATE_TEST_SUITE_P(Levels, StuckWaiting, ::testing::Values(Stuck{"0", false}, Stuck{"1", true}, Stuck{"7", true}),
                         [](const auto& info) { return std::string("level") + info.param.level; });

TEST(EndOfLevel, ChecksDuringMotionDecideNothingAndDecidedLevelsStayDecided) {
    TestGame game({.levelFile = "full_row.json", .set = {{"level", "3"}}});
    // All four taps come without a frame between them, so the stickmen are still moving when the
    // check runs.
    for (int x = 0; x < 4; ++x) game.Tap(x, 0);
    ASSERT_FALSE(ClickableObject::movingObjects.empty());
    GameManager::CheckGameConditions();
    EXPECT_TRUE(SA::IsGame());
    game.Settle();
    ASSERT_FALSE(SA::IsGame());
    int level = SA::SaveData.level;
    GameManager::CheckGameConditions();
    // A win that counted would raise the saved level, so an unchanged level proves the call was
    // ignored.
    SA::EndGame(true, 0, false, true);  // ignored: the game has ended
    EXPECT_EQ(SA::SaveData.level, level);
}

}  // namespace
