// The board's own changes on its plain state: a walk held from start to end, and the standing
// board an undo keeps, without the stickmen and shelves that have left, its indices renumbered.
#include <gtest/gtest.h>

#include <vector>

#include "rules/BoardSteps.h"

namespace {

ModelStickman Man(int x, int y) {
    ModelStickman m;
    m.x = static_cast<std::int8_t>(x);
    m.y = static_cast<std::int8_t>(y);
    return m;
}

TEST(BoardSteps, AWalkHoldsItsSlotFromStartToArrival) {
    BoardState b;
    b.stickmen = {Man(0, 0)};
    b.stickmen[0].stepping = true;  // tapped while it still stepped forward
    b.slots.resize(2);
    BoardSteps::StartWalk(b, 0, 1);
    EXPECT_FALSE(b.stickmen[0].inGrid);
    EXPECT_FALSE(b.stickmen[0].stepping);
    EXPECT_TRUE(b.stickmen[0].walking);
    EXPECT_EQ(b.stickmen[0].slot, 1);
    EXPECT_EQ(b.slots[1].occupant, 0);
    EXPECT_EQ(b.walking, 1);
    BoardSteps::EndWalk(b, 0);
    BoardSteps::EndWalk(b, 0);  // a second end (another of its walks) counts nothing
    EXPECT_FALSE(b.stickmen[0].walking);
    EXPECT_EQ(b.walking, 0);
    EXPECT_EQ(b.slots[1].occupant, 0);
}

TEST(BoardSteps, StandingKeepsTheGridThenTheSlotsAndRenumbers) {
    BoardState b;
    // 0 has left, 1 waits in slot 1, 2 and 3 stand in the grid as a chained pair.
    b.stickmen = {Man(0, 0), Man(1, 0), Man(2, 0), Man(3, 0)};
    b.stickmen[0].inGrid = false;
    b.stickmen[1].inGrid = false;
    b.stickmen[1].slot = 1;
    b.stickmen[2].partner = 3;
    b.stickmen[3].partner = 2;
    b.slots.resize(2);
    b.slots[1].occupant = 1;
    b.shelves.resize(3);
    b.shelves[1].standing = false;
    b.shelves[2].x = 5;
    b.coins = 7;

    std::vector<int> men, shelves;
    const BoardState kept = BoardSteps::Standing(b, men, shelves);
    EXPECT_EQ(men, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(shelves, (std::vector<int>{0, 2}));
    ASSERT_EQ(kept.stickmen.size(), 3u);
    EXPECT_EQ(kept.stickmen[0].partner, 1);
    EXPECT_EQ(kept.stickmen[1].partner, 0);
    EXPECT_EQ(kept.slots[1].occupant, 2);
    EXPECT_EQ(kept.stickmen[2].slot, 1);
    ASSERT_EQ(kept.shelves.size(), 2u);
    EXPECT_EQ(kept.shelves[1].x, 5);
    EXPECT_EQ(kept.coins, 7);
}

TEST(BoardSteps, APartnerThatLeftIsNoPartner) {
    BoardState b;
    b.stickmen = {Man(0, 0), Man(1, 0)};
    b.stickmen[0].partner = 1;
    b.stickmen[1].inGrid = false;
    std::vector<int> men, shelves;
    const BoardState kept = BoardSteps::Standing(b, men, shelves);
    ASSERT_EQ(kept.stickmen.size(), 1u);
    EXPECT_EQ(kept.stickmen[0].partner, -1);
}

}  // namespace
