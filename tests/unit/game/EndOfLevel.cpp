// Deciding a level: the win at the last landing, the full row, a finished stickman holding the
// row open, and a table of boards that must not end while they settle and must end once dead.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "board/ClickableObject.h"
#include "board/FeedbackScript.h"
#include "board/GameManager.h"
#include "board/ItemScript.h"
#include "board/SlotObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "framework/PanelManager.h"
#include "framework/SA.h"
#include "tests/support/TestGame.h"

using StandardAssets::SA;

namespace {

nlohmann::json StateOf(TestGame& game) {
    return nlohmann::json::parse(game.State());
}

bool PanelShown(TestGame& game, const std::string& kind) {
    nlohmann::json state = StateOf(game);
    for (const auto& p : state["panels"]) {
        if (p == kind)
            return true;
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
        game = std::make_unique<TestGame>(
            TestGameOptions{.levelFile = "full_row.json", .set = {{"level", "3"}}});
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
    first->myItems = {fake, fake, fake};  // three items, not yet gone
    GameManager::instance->ReadScene();
    while (!ClickableObject::movingObjects.empty()) game->Frames(1);
    game->Frames(20);
    EXPECT_TRUE(SA::IsGame());
    first->myItems.clear();
    GameManager::instance->ReadScene();
    GameManager::CheckGameConditions();
    EXPECT_FALSE(SA::IsGame());
}

TEST(EndOfLevel, ChainedFrontsWithTwoFreeSlotsDecideNothing) {
    TestGame game({.levelFile = "chained_front.json", .set = {{"level", "3"}}});
    game.Slot(0)->myObj = game.StickmanAt(0, 0);
    game.Slot(1)->myObj = game.StickmanAt(1, 0);
    GameManager::instance->ReadScene();
    GameManager::CheckGameConditions();
    EXPECT_TRUE(SA::IsGame());
    game.Slot(0)->myObj = nullptr;
    game.Slot(1)->myObj = nullptr;
    GameManager::instance->ReadScene();
}

// A board played by a list of driver steps, and how it stands once everything has settled.
struct Board {
    const char* name;
    const char* fixture;  // empty: the shipped level the save record names
    std::vector<std::pair<std::string, std::string>> set;
    std::vector<std::string> steps;
    const char* result;  // "win", "lose" (no move left) or "none" (still playing)
};
void PrintTo(const Board& board, std::ostream* os) {
    *os << board.name;
}

class Boards : public ::testing::TestWithParam<Board> {};

TEST_P(Boards, EndOnlyWhenNothingCanChangeAnyMore) {
    const Board& board = GetParam();
    TestGame game({.levelFile = board.fixture, .set = board.set});
    for (const std::string& step : board.steps) game.Do(step);
    game.Settle();
    nlohmann::json state = StateOf(game);
    EXPECT_EQ(state["result"], board.result) << state.dump();
    std::string result = board.result;
    EXPECT_EQ(game.LogContains("NO MOVES LEFT!"), result == "lose");
    if (result == "lose") {
        EXPECT_TRUE(PanelShown(game, "lose"));
    }
    if (result == "none") {
        EXPECT_FALSE(GameManager::BoardSettling());
        EXPECT_FALSE(GameManager::NoMovesLeft());
    }
}

const std::vector<std::pair<std::string, std::string>> kLevel4 = {{"level", "3"}};

INSTANTIATE_TEST_SUITE_P(
    EndOfLevel, Boards,
    ::testing::Values(
        // Both RED stickmen arrive while the front shelf is still full; the second one is fed by the
        // shelf behind once the emptied one has vanished and the column has moved forward.
        Board{"ColumnFeedsTheSecondStickman", "settling_column.json", kLevel4, {"tap 0 0", "tap 1 0"}, "win"},
        // The fourth slot fills as ORANGE's last item lands; the shelf behind, still moving, holds
        // what RED and GREEN wait for (tests/levels/level_6_settling.txt plays on to the win).
        Board{"Level6RowFullWhileAShelfMoves",
              "",
              {{"level", "5"}},
              {"tap 0 0", "settle", "tap 1 0", "settle", "tap 0 0", "settle", "tap 1 0", "settle", "tap 3 0"},
              "none"},
        // RED finishes with a pair in front and one slot free: its leaving frees the second slot.
        Board{"PairWaitsForAFinishedStickmanToLeave",
              "pair_waits_for_leaver.json",
              {{"level", "3"}, {"slotCount", "4"}},
              {"tap 2 0", "settle", "tap 2 0"},
              "none"},
        Board{"PairWaitsThenWins",
              "pair_waits_for_leaver.json",
              {{"level", "3"}, {"slotCount", "4"}},
              {"tap 2 0", "settle", "tap 2 0", "settle", "tap 0 0"},
              "win"},
        // Only an iced stickman is left in front and no tap can knock its ice off.
        Board{"OnlyIcedInFront", "iced_front.json", kLevel4, {"tap 0 0"}, "lose"},
        // A pair right of an empty column with one slot free, two free, or the locked slot affordable.
        Board{"PairRightOfAnEmptyColumnOneSlotFree",
              "pair_right.json",
              {{"level", "3"}, {"slotCount", "3"}},
              {"tap 0 0"},
              "lose"},
        Board{"PairRightOfAnEmptyColumnTwoSlotsFree",
              "pair_right.json",
              {{"level", "3"}, {"slotCount", "4"}},
              {"tap 0 0"},
              "none"},
        Board{"PairWithTheLockedSlotAffordable",
              "pair_right.json",
              {{"level", "3"}, {"slotCount", "3"}, {"coins", "50"}},
              {"tap 0 0"},
              "none"},
        Board{"PairAfterBuyingTheSlot",
              "pair_right.json",
              {{"level", "3"}, {"slotCount", "3"}, {"coins", "50"}},
              {"tap 0 0", "settle", "tap-slot 2", "tap 1 0"},
              "win"},
        // The row fills with nothing to collect: lost, unless the coins buy the locked slot.
        Board{"FullRow", "full_row.json", kLevel4, {"tap 0 0", "tap 1 0", "tap 2 0", "tap 3 0"}, "lose"},
        Board{"FullRowWithTheLockedSlotAffordable",
              "full_row.json",
              {{"level", "3"}, {"coins", "50"}},
              {"tap 0 0", "tap 1 0", "tap 2 0", "tap 3 0"},
              "none"},
        // The grid empties while GREEN waits for pears behind a chain nobody can break: lost on
        // every level, the first one included (it would wait for ever).
        Board{
            "ChainedShelfHidesTheLastColour", "stuck_waiting.json", kLevel4, {"tap 1 0", "tap 0 0"}, "lose"},
        Board{"ChainedShelfHidesTheLastColourOnTheFirstLevel",
              "stuck_waiting.json",
              {{"level", "0"}},
              {"tap 1 0", "tap 0 0"},
              "lose"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EndOfLevel, OnlyChainCountsTheOccupiedColumns) {
    TestGame game({.levelFile = "pair_right.json", .set = {{"level", "3"}, {"slotCount", "4"}}});
    EXPECT_FALSE(GameManager::OnlyChain());  // RED stands in column 0
    game.Tap(0, 0);
    game.Settle();
    EXPECT_TRUE(GameManager::OnlyChain());  // column 0 is empty now
}

TEST(EndOfLevel, TheWarningShowsWithTheLosePanel) {
    TestGame game({.levelFile = "iced_front.json", .set = {{"level", "3"}}});
    game.Tap(0, 0);
    while (SA::IsGame()) game.Frames(1);
    EXPECT_TRUE(FeedbackScript::Instance->isWarningShowing);
    game.Settle();
    ASSERT_NE(FeedbackScript::Instance->warningReason, nullptr);
    EXPECT_TRUE(FeedbackScript::Instance->warningReason->activeInHierarchy());
}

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
