// Closing up: a grid column after its front stickman leaves (plain and chained pairs), slot
// packing when nobody can collect, and the fullest waiting stickman choosing first.
#include <gtest/gtest.h>

#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "board/ItemScript.h"
#include "board/SettingsScript.h"
#include "board/ShelfObject.h"
#include "board/SlotObject.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestGame.h"

namespace {

TEST(ColumnCloseUp, PlainColumnMovesOneRowForward) {
    TestGame game({.levelFile = "close_up.json", .set = {{"level", "3"}}});
    EXPECT_EQ(game.RowsOfColumn(2), (std::vector<int>{0, 1, 2, 3}));
    game.Tap(2, 0);
    EXPECT_EQ(game.RowsOfColumn(2), (std::vector<int>{0, 1, 2}));  // rows change at once
    game.Settle();
    EXPECT_EQ(game.RowsOfColumn(0), (std::vector<int>{0}));
    for (ClickableObject* c : GameManager::GetBottomObjects()) {
        engine::Vector3 cell = SettingsScript::GetBottomPos(
            {static_cast<float>(c->myCoor.x), static_cast<float>(c->myCoor.y)}, 0);
        EXPECT_NEAR(engine::Vector3::Distance(c->transform().position(), cell), 0, 1e-3f);
    }
}

TEST(ColumnCloseUp, ChainedPairHoldsItsColumnThenDragsThePartnersColumn) {
    TestGame game({.levelFile = "chained_pair.json", .set = {{"level", "3"}}});
    ClickableObject* a = game.StickmanAt(0, 1);
    ClickableObject* b = game.StickmanAt(1, 1);
    ASSERT_EQ(a->chainedObj, b);
    ASSERT_EQ(b->chainedObj, a);
    game.Tap(1, 0);  // F1: B's partner A still has F0 in front, so column 1 stays
    EXPECT_EQ(game.RowsOfColumn(1), (std::vector<int>{1, 2}));
    EXPECT_EQ(game.StickmanAt(1, 0), nullptr);
    game.Settle();
    game.Tap(0, 0);  // F0: A moves, then column 1 closes up behind B
    EXPECT_EQ(a->myCoor.y, 0);
    EXPECT_EQ(b->myCoor.y, 0);
    EXPECT_EQ(game.RowsOfColumn(1), (std::vector<int>{0, 1}));
    EXPECT_EQ(game.RowsOfColumn(0), (std::vector<int>{0}));
}

// Two stickmen wait in slots 1 and 3 while nobody can collect.
class Packing : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<TestGame>(
            TestGameOptions{.levelFile = "no_collect.json", .set = {{"level", "3"}}});
        game->Tap(0, 0);  // GREEN, whose pears stand behind a chained shelf
        game->Tap(1, 0);  // ORANGE, whose oranges stand further back
        game->Settle();
        green = game->Slot(0)->myObj;
        orange = game->Slot(1)->myObj;
        ASSERT_NE(green, nullptr);
        ASSERT_NE(orange, nullptr);
        Place(orange, 3);
        Place(green, 1);
        GameManager::instance->ReadScene();
    }
    void Place(ClickableObject* s, int slot) {
        s->mySlot->myObj = nullptr;
        s->mySlot = game->Slot(slot);
        s->mySlot->myObj = s;
    }
    std::unique_ptr<TestGame> game;
    ClickableObject* green = nullptr;
    ClickableObject* orange = nullptr;
};

TEST_F(Packing, WaitingStickmenMoveToTheFirstSlotsInOrder) {
    ASSERT_TRUE(GameManager::NoCollect());
    GameManager::OrderSlots();
    EXPECT_EQ(game->Slot(0)->myObj, green);
    EXPECT_EQ(game->Slot(1)->myObj, orange);
    EXPECT_EQ(game->Slot(3)->myObj, nullptr);
    game->Settle();
    EXPECT_NEAR(
        engine::Vector3::Distance(orange->transform().position(), game->Slot(1)->transform().position()), 0,
        1e-3f);
}

TEST_F(Packing, NothingMovesWhileSomeoneWalksOrIsFullOrCanCollect) {
    // The board is arranged by hand, so the game keeps what the scene shows after each change.
    ClickableObject::movingObjects.push_back(green);
    GameManager::instance->ReadScene();
    GameManager::OrderSlots();
    EXPECT_EQ(game->Slot(1)->myObj, green);
    ClickableObject::movingObjects.clear();
    GameManager::instance->ReadScene();

    // A finished stickman that has not left yet holds the row as it is.
    ItemScript* fake = reinterpret_cast<ItemScript*>(&green);
    orange->myItems = {fake, fake, fake};
    GameManager::instance->ReadScene();
    GameManager::OrderSlots();
    EXPECT_EQ(game->Slot(3)->myObj, orange);
    orange->myItems.clear();
    GameManager::instance->ReadScene();

    // Someone can collect: the chained shelf opens for a RED; make GREEN able instead.
    green->myColor = Colors::RED;
    GameManager::instance->ReadScene();
    ASSERT_FALSE(GameManager::NoCollect());
    GameManager::OrderSlots();
    EXPECT_EQ(game->Slot(1)->myObj, green);
    green->myColor = Colors::GREEN;
    GameManager::instance->ReadScene();
}

TEST(Retries, TheFullestWaitingStickmanChoosesFirst) {
    TestGame game({.levelFile = "fullest_first.json", .set = {{"level", "3"}}});
    game.Tap(0, 0);  // RED A takes the two front apples
    game.Settle();
    game.Tap(1, 0);  // RED B finds nothing
    game.Settle();
    ClickableObject* a = game.Slot(0)->myObj;
    ClickableObject* b = game.Slot(1)->myObj;
    ASSERT_EQ(a->myItems.size(), 2u);
    ASSERT_EQ(b->myItems.size(), 0u);
    // Put the fuller one in the later slot: choosing by slot order would favour B.
    game.Slot(0)->myObj = b;
    b->mySlot = game.Slot(0);
    game.Slot(1)->myObj = a;
    a->mySlot = game.Slot(1);
    GameManager::instance->ReadScene();
    game.Tap(2, 0);  // GREEN empties the front shelf; three apples come forward
    for (int i = 0; i < 600 && a->myItems.size() < 3 && b->myItems.empty(); ++i) game.Frames(1);
    EXPECT_EQ(a->myItems.size(), 3u);
    EXPECT_EQ(b->myItems.size(), 2u);
}

}  // namespace
