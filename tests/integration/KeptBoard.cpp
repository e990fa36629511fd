// The board state the game keeps for its decisions: a reading of the scene finds any field of it
// that has drifted, by name, and the kept state agrees with the scene mid-motion and after an undo.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/GameManager.h"
#include "rules/BoardState.h"
#include "tests/support/TestGame.h"

namespace {

struct Drift {
    const char* name;
    std::function<void(BoardState&)> change;
    /// The words the difference is named by.
    const char* named;
};

void PrintTo(const Drift& drift, std::ostream* os) {
    *os << drift.name;
}

// The fullest level: every obstacle, a locked slot; the first taps set stickmen walking, items
// flying and shelves counting their chains.
TestGameOptions FullestLevel() {
    return {.set = {{"level", "59"}, {"coins", "50"}}};
}

int FirstInGrid(const BoardState& b) {
    for (std::size_t i = 0; i < b.stickmen.size(); ++i) {
        if (b.stickmen[i].inGrid)
            return static_cast<int>(i);
    }
    return 0;
}

int FirstStanding(const BoardState& b) {
    for (std::size_t i = 0; i < b.shelves.size(); ++i) {
        if (b.shelves[i].standing && b.shelves[i].count > 0)
            return static_cast<int>(i);
    }
    return 0;
}

class KeptBoardDrift : public ::testing::TestWithParam<Drift> {};

TEST_P(KeptBoardDrift, IsNamedByTheReading) {
    TestGame game(FullestLevel());
    game.Tap(0, 0);
    game.Run(0.3f);
    GameManager* manager = GameManager::instance.get();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->Mismatch(), "");
    const BoardState kept = manager->board;
    GetParam().change(manager->board);
    const std::string difference = manager->Mismatch();
    manager->board = kept;
    EXPECT_NE(difference.find(GetParam().named), std::string::npos) << difference;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, KeptBoardDrift,
    ::testing::Values(
        Drift{"StickmanRow", [](BoardState& b) { ++b.stickmen[static_cast<std::size_t>(FirstInGrid(b))].y; },
              " y:"},
        Drift{"StickmanTaken",
              [](BoardState& b) { ++b.stickmen[static_cast<std::size_t>(FirstInGrid(b))].taken; }, "taken"},
        Drift{"StickmanLeftTooEarly",
              [](BoardState& b) { b.stickmen[static_cast<std::size_t>(FirstInGrid(b))].inGrid = false; },
              "inGrid"},
        Drift{"StickmanWalking",
              [](BoardState& b) {
                  auto& m = b.stickmen[static_cast<std::size_t>(FirstInGrid(b))];
                  m.walking = !m.walking;
              },
              "walking"},
        Drift{"ShelfItems",
              [](BoardState& b) { --b.shelves[static_cast<std::size_t>(FirstStanding(b))].count; }, "count"},
        Drift{"ShelfItemId",
              [](BoardState& b) { b.shelves[static_cast<std::size_t>(FirstStanding(b))].itemIds[0] ^= 1; },
              "id"},
        Drift{"ShelfGoneTooEarly",
              [](BoardState& b) { b.shelves[static_cast<std::size_t>(FirstStanding(b))].standing = false; },
              "standing"},
        Drift{"SlotOccupant", [](BoardState& b) { b.slots[0].occupant = -1; }, "slot 0 occupant"},
        Drift{"SlotBoughtTooEarly", [](BoardState& b) { b.slots.back().active = !b.slots.back().active; },
              "active"},
        Drift{"ItemsInFlight", [](BoardState& b) { ++b.itemsInFlight; }, "itemsInFlight"},
        Drift{"WalkingCount", [](BoardState& b) { ++b.walking; }, "walking"},
        Drift{"Vanishing", [](BoardState& b) { ++b.vanishing; }, "vanishing"},
        Drift{"Coins", [](BoardState& b) { ++b.coins; }, "coins"}),
    [](const ::testing::TestParamInfo<Drift>& info) { return std::string(info.param.name); });

// Taps every frame or so while the board moves, an undo among them: the end-of-frame check of every
// game a test plays (TestGame) finds the kept state equal to the scene throughout.
TEST(KeptBoard, AgreesWithTheSceneWhileTapsLandMidMotion) {
    TestGame game(FullestLevel());
    for (int round = 0; round < 12; ++round) {
        for (int x = 0; x < 6; ++x) {
            game.Tap(x, 0);
            game.Frames(3);
        }
        if (round == 4) {
            game.Settle();
            game.Do("undo");
        }
        EXPECT_EQ(GameManager::TakeMismatch(), "") << "round " << round;
    }
    game.Settle();
    EXPECT_EQ(GameManager::TakeMismatch(), "");
}

}  // namespace
