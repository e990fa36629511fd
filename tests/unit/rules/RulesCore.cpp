// The rules core on its own, linked without the game: the tap refusals, the end check and the
// plans of a collection and a column closing up, on small boards built by hand.
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <vector>

#include "rules/BoardPlans.h"
#include "rules/BoardRules.h"
#include "rules/BoardTiming.h"

namespace {

ModelStickman Man(int x, int y, Colors color = Colors::RED) {
    ModelStickman m;
    m.x = static_cast<std::int8_t>(x);
    m.y = static_cast<std::int8_t>(y);
    m.color = color;
    return m;
}

// Items are appended in order and each gets its position as its id, so the second item of a shelf
// has id 1. The list must fit the shelf's fixed arrays.
ModelShelf Shelf(int x, int y, std::initializer_list<Colors> items) {
    ModelShelf sh;
    sh.x = static_cast<std::int8_t>(x);
    sh.y = static_cast<std::int8_t>(y);
    for (Colors c : items) {
        sh.items[sh.count] = c;
        sh.itemIds[sh.count] = sh.count;
        ++sh.count;
    }
    return sh;
}

/// `free` active empty slots, then one locked slot costing 50.
BoardState Board(int free, std::vector<ModelStickman> stickmen = {}, std::vector<ModelShelf> shelves = {}) {
    BoardState b;
    b.stickmen = std::move(stickmen);
    b.shelves = std::move(shelves);
    for (int i = 0; i < free; ++i) b.slots.push_back({});
    // The locked slot comes last, so its index equals `free` and the open slots are 0 to free - 1.
    // Rules that look for an empty slot must pass over it, even though nobody stands in it.
    ModelSlot lock;
    lock.active = false;
    lock.cost = 50;
    b.slots.push_back(lock);
    return b;
}

// Puts a stickman straight into a slot as if he had arrived. Slot and occupant point at each other
// and both sides must be set together. Both indices must exist in the board, and the walking count
// is left alone.
void Seat(BoardState& b, int stickman, int slot, int taken) {
    ModelStickman& m = b.stickmen[static_cast<std::size_t>(stickman)];
    m.inGrid = false;
    m.taken = static_cast<std::int8_t>(taken);
    m.slot = static_cast<std::int8_t>(slot);
    b.slots[static_cast<std::size_t>(slot)].occupant = static_cast<std::int16_t>(stickman);
}

struct TapCase {
    const char* name;
    ModelStickman stickman;
    int freeSlots;
    // True when the stickman is pulled along by his chained partner instead of being tapped
    // himself.
    bool force;
    Refusal expected;
};

// Works on a copy and sets the three flags alone. The partner index and the ice count keep their
// defaults, so a test that needs them sets them on the board afterwards.
ModelStickman With(ModelStickman m, bool hidden, bool iced, ChainDirection chain) {
    m.hidden = hidden;
    m.iced = iced;
    m.chain = chain;
    return m;
}

// GoogleTest finds this overload by argument type and prints the case's name in a failure message
// instead of the raw bytes of the struct.
void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

class TapRules : public ::testing::TestWithParam<TapCase> {};

TEST_P(TapRules, AnswerWithTheirReason) {
    const TapCase& c = GetParam();
    BoardState b = Board(c.freeSlots, {c.stickman});
    EXPECT_EQ(BoardRules::TapRefusal(b, 0, c.force), c.expected);
}

constexpr auto kNone = ChainDirection::NONE;
constexpr auto kRight = ChainDirection::RIGHT;

// Several cases break more than one rule to pin the order of the answers: a hidden stickman who is
// also iced reports Hidden, and a chained one in the second row reports Chained, not NotFront.
// With force on, ice, chain and row no longer matter and one free slot is enough. The names become
// test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Core, TapRules,
    ::testing::Values(
        TapCase{"Taken", Man(0, 0), 1, false, Refusal::None},
        TapCase{"Hidden", With(Man(0, 0), true, true, kNone), 1, false, Refusal::Hidden},
        // Ice comes before the slot check.
        TapCase{"IcedWithNoSlot", With(Man(0, 0), false, true, kNone), 0, false, Refusal::Iced},
        TapCase{"ChainedBehind", With(Man(0, 1), false, false, kRight), 2, false, Refusal::Chained},
        TapCase{"PairWithOneSlot", With(Man(0, 0), false, false, kRight), 1, false,
                Refusal::PairNeedsTwoSlots},
        TapCase{"PairWithTwoSlots", With(Man(0, 0), false, false, kRight), 2, false, Refusal::None},
        TapCase{"Behind", Man(0, 1), 1, false, Refusal::NotFront},
        TapCase{"NoSlot", Man(0, 0), 0, false, Refusal::NoEmptySlot},
        // A chained partner follows its pair wherever it stands, if a slot is free.
        TapCase{"PartnerBehindIced", With(Man(0, 1), false, true, kRight), 1, true, Refusal::None},
        TapCase{"PartnerWithNoSlot", With(Man(0, 1), false, false, kRight), 0, true, Refusal::NoEmptySlot}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TapRules, RefusalLinesAreTheGamesOwn) {
    EXPECT_EQ(RefusalLine(Refusal::NoEmptySlot), "NO EMPTY SLOT!");
    EXPECT_EQ(RefusalLine(Refusal::PairNeedsTwoSlots), "IT'S CHAINED!");
    EXPECT_EQ(RefusalLine(Refusal::NotFront), "CAN'T CLICK!");
    EXPECT_EQ(RefusalLine(Refusal::NotEnoughCoins), "NOT ENOUGH COINS!");
    EXPECT_EQ(RefusalLine(Refusal::None), "");
    // The price is inclusive: 49 coins do not buy a slot costing 50, while exactly 50 do.
    EXPECT_EQ(BoardRules::BuyRefusal(49, 50), Refusal::NotEnoughCoins);
    EXPECT_EQ(BoardRules::BuyRefusal(50, 50), Refusal::None);
}

struct JudgeCase {
    const char* name;
    BoardState board;
    BoardRules::Verdict expected;
};

/// A blue stickman holding `taken` items in slot 0, and `free` free slots beside it.
BoardState Full(int free, int taken, std::vector<ModelShelf> shelves, int coins = 0) {
    // One slot more than asked for, because the seated stickman takes slot 0. Full(0, ...) thus
    // has no open slot left, just the locked one.
    BoardState b = Board(free + 1, {Man(0, 0, Colors::BLUE)}, std::move(shelves));
    Seat(b, 0, 0, taken);
    b.coins = coins;
    return b;
}

BoardState Walking() {
    BoardState b = Board(1);
    // Only the counter is set, with no stickman behind it; the end check has to hold back on the
    // count alone.
    b.walking = 1;
    return b;
}

BoardState FrontIced(int coins) {
    // A board stuck despite a free slot: the seated blue stickman finds nothing on a green shelf,
    // and the one stickman left in the front row is iced and cannot be tapped into slot 1.
    BoardState b = Board(2, {Man(0, 0, Colors::BLUE), With(Man(1, 0), false, true, kNone)},
                         {Shelf(0, 0, {Colors::GREEN})});
    Seat(b, 0, 0, 1);
    b.coins = coins;
    return b;
}

BoardState Chained(int free) {
    // Both halves stand in the front row, so nothing but the number of free slots can keep the
    // pair from being tapped.
    BoardState b = Board(
        free, {With(Man(0, 0), false, false, kRight), With(Man(1, 0), false, false, ChainDirection::LEFT)});
    return b;
}

void PrintTo(const JudgeCase& c, std::ostream* os) {
    *os << c.name;
}

class EndCheck : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(EndCheck, DecidesOnlyABoardAtRest) {
    EXPECT_EQ(BoardRules::Judge(GetParam().board), GetParam().expected);
}

// Many cases differ from a neighbour in one detail. The pair with one free slot loses with no
// coins, but is offered the locked slot with the 50 it costs, and needs no verdict with two free
// slots. The iced board loses at rest, yet gets no verdict while its shelf still moves.
INSTANTIATE_TEST_SUITE_P(
    Core, EndCheck,
    ::testing::Values(JudgeCase{"EverybodyFullWins", Full(0, 3, {}), BoardRules::Verdict::Win},
                      JudgeCase{"NothingWhileOneWalks", Walking(), BoardRules::Verdict::None},
                      // A full stickman still standing holds the row open.
                      JudgeCase{"ThreeTakenStillThere",
                                [] {
                                    BoardState b = Full(0, 3, {});
                                    b.stickmen.push_back(Man(0, 0));
                                    return b;
                                }(),
                                BoardRules::Verdict::None},
                      JudgeCase{"WaitingStickmanCanCollect", Full(0, 1, {Shelf(0, 0, {Colors::BLUE})}),
                                BoardRules::Verdict::None},
                      JudgeCase{"ChainedShelfDoesNotFeed",
                                [] {
                                    BoardState b = Full(0, 1, {Shelf(0, 0, {Colors::BLUE})});
                                    // The shelf holds the blue item the seated stickman wants, but
                                    // a chained shelf gives nothing. The stickman added next has
                                    // no slot to go to and there are no coins, so the board is
                                    // lost.
                                    b.shelves[0].chained = true;
                                    b.stickmen.push_back(Man(1, 0));
                                    return b;
                                }(),
                                BoardRules::Verdict::Lose},
                      JudgeCase{"OnlyTheIcedOneLeft", FrontIced(0), BoardRules::Verdict::Lose},
                      JudgeCase{"PairWithOneSlotAndNoCoins", Chained(1), BoardRules::Verdict::Lose},
                      JudgeCase{"PairWithOneSlotAndTheCoins",
                                [] {
                                    BoardState b = Chained(1);
                                    b.coins = 50;
                                    return b;
                                }(),
                                BoardRules::Verdict::OfferSlot},
                      JudgeCase{"PairWithTwoSlots", Chained(2), BoardRules::Verdict::None},
                      JudgeCase{"ASettlingShelf",
                                [] {
                                    BoardState b = FrontIced(0);
                                    b.shelves[0].moving = true;
                                    return b;
                                }(),
                                BoardRules::Verdict::None}),
    [](const auto& info) { return std::string(info.param.name); });

struct LossCase {
    const char* name;
    BoardState board;
    Loss expected;
};

void PrintTo(const LossCase& c, std::ostream* os) {
    *os << c.name;
}

class LostBoard : public ::testing::TestWithParam<LossCase> {};

TEST_P(LostBoard, SaysWhyItIsLost) {
    // A reason is asked for only once the board is judged lost, so a case that is not lost stops
    // here instead of comparing a meaningless reason.
    ASSERT_EQ(BoardRules::Judge(GetParam().board), BoardRules::Verdict::Lose);
    EXPECT_EQ(BoardRules::LossOf(GetParam().board), GetParam().expected);
}

// Each board is stuck in a different way: no open slot for the stickman still waiting, a free slot
// but nobody left in the grid to use it, a pair with a single slot, and a front row blocked by
// ice. All have 0 coins, so buying the locked slot is no way out.
INSTANTIATE_TEST_SUITE_P(Core, LostBoard,
                         ::testing::Values(LossCase{"RowFullNothingToTake",
                                                    [] {
                                                        BoardState b =
                                                            Full(0, 1, {Shelf(0, 0, {Colors::GREEN})});
                                                        b.stickmen.push_back(Man(1, 0));
                                                        return b;
                                                    }(),
                                                    Loss::SlotsFull},
                                           LossCase{"GridEmptyNothingToTake",
                                                    Full(1, 1, {Shelf(0, 0, {Colors::GREEN})}),
                                                    Loss::NothingToCollect},
                                           LossCase{"PairWithOneSlot", Chained(1), Loss::PairsNeedTwoSlots},
                                           LossCase{"OnlyTheIcedOneLeft", FrontIced(0), Loss::FrontBlocked}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CollectPlan, TakesLeftToRightUntilThreeAndEmptiesShelves) {
    BoardTuning tuning;
    tuning.itemDelay = 0.1f;
    tuning.shelfDelay = 0.5f;
    // The right shelf is listed first; the left one goes first.
    BoardState b = Board(1, {Man(0, 0)},
                         {Shelf(1, 0, {Colors::RED, Colors::RED}), Shelf(0, 0, {Colors::BLUE, Colors::RED})});
    Seat(b, 0, 0, 0);
    // Collect returns the timed steps and also changes the board at once: the checks at the end
    // read the new counts from `b` although no step has been played. The last argument is the
    // level; 0, used in the next test, is the first one.
    const BoardPlans::CollectPlan plan = BoardPlans::Collect(b, 0, tuning, 3);
    using Kind = BoardPlans::CollectStep::Kind;
    // Three takes and one finished shelf. The left shelf still holds its blue item, so it gets no
    // closing step.
    ASSERT_EQ(plan.count, 4);
    EXPECT_EQ(plan.entries[0].kind, Kind::Take);
    EXPECT_EQ(plan.entries[0].shelf, 1);
    // The red item is the second on the left shelf, behind the blue one with id 0.
    EXPECT_EQ(plan.entries[0].itemId, 1);
    EXPECT_EQ(plan.entries[1].shelf, 0);
    // Delays run on across shelves: the second item waits one itemDelay even though it is the
    // first from its own shelf, and the third waits two.
    EXPECT_FLOAT_EQ(plan.entries[1].delaySeconds, 0.1f);
    EXPECT_TRUE(plan.entries[2].finishes);
    EXPECT_FLOAT_EQ(plan.entries[2].delaySeconds, 0.2f);
    // The right shelf is empty: done after its own two items' delays and the shelf delay.
    EXPECT_EQ(plan.entries[3].kind, Kind::ShelfDone);
    EXPECT_EQ(plan.entries[3].shelf, 0);
    EXPECT_FLOAT_EQ(plan.entries[3].delaySeconds, 0.2f + 0.5f);
    EXPECT_EQ(b.stickmen[0].taken, 3);
    // Items count as in flight from the moment they are planned, and the stickman's taken count
    // already includes them.
    EXPECT_EQ(b.itemsInFlight, 3);
    EXPECT_EQ(b.shelves[1].count, 1);
    EXPECT_TRUE(b.shelves[0].done);
}

TEST(CollectPlan, TheFirstLevelHoldsItsFirstEmptiedShelf) {
    BoardState b = Board(1, {Man(0, 0)}, {Shelf(0, 0, {Colors::RED}), Shelf(1, 0, {Colors::RED})});
    Seat(b, 0, 0, 0);
    const BoardPlans::CollectPlan plan = BoardPlans::Collect(b, 0, BoardTuning{}, 0);
    using Kind = BoardPlans::CollectStep::Kind;
    ASSERT_EQ(plan.count, 4);
    // On level 0 the first shelf to empty gets a hand-over step where a closing step would be, and
    // it is not marked done. The flag on the board records that this has happened, so the second
    // shelf closes as usual.
    EXPECT_EQ(plan.entries[1].kind, Kind::HandOver);
    EXPECT_EQ(plan.entries[3].kind, Kind::ShelfDone);
    EXPECT_TRUE(b.onceTutorialShelfClose);
    EXPECT_FALSE(b.shelves[0].done);
}

TEST(CollectPlan, NobodyCollectsOnTheWay) {
    BoardState b = Board(1, {Man(0, 0)}, {Shelf(0, 0, {Colors::RED})});
    Seat(b, 0, 0, 0);
    // Seat has already given him a slot and the shelf has his colour, so walking is the one thing
    // that keeps the plan empty.
    b.stickmen[0].walking = true;
    EXPECT_EQ(BoardPlans::Collect(b, 0, BoardTuning{}, 3).count, 0);
}

TEST(ColumnPlan, AChainedPairStepsOnlyAsAWhole) {
    // Column 0: the pair's left half behind the gap; column 1: its right half behind a stickman.
    BoardState b = Board(2, {With(Man(0, 1), false, false, kRight), Man(1, 0),
                             With(Man(1, 1), false, false, ChainDirection::LEFT)});
    // The partner links are indices into the stickmen and must be set on both halves; With sets
    // just the chain directions.
    b.stickmen[0].partner = 2;
    b.stickmen[2].partner = 0;
    std::vector<BoardPlans::ColumnStep> steps;
    BoardPlans::CloseColumn(b, 0, 0, -1, steps);
    EXPECT_TRUE(steps.empty()) << "the partner's way is blocked";
    // Leaving the grid is enough to open the cell at (1, 0); his coordinates stay as they were.
    b.stickmen[1].inGrid = false;
    BoardPlans::CloseColumn(b, 0, 0, -1, steps);
    // The call names column 0 but also moves the partner in column 1. Both go from row 1 to row 0
    // together, the half in the called column first.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].stickman, 0);
    EXPECT_EQ(steps[1].stickman, 2);
    EXPECT_EQ(b.stickmen[0].y, 0);
    EXPECT_EQ(b.stickmen[2].y, 0);
}

TEST(ColumnPlan, AHiddenStickmanIsRevealedInTheFrontRow) {
    // Row 0 is empty, so the stickmen in rows 1 and 2 move up to rows 0 and 1. Both move, but only
    // the one arriving in the front row loses his hidden state.
    BoardState b = Board(1, {With(Man(0, 1), true, false, kNone), With(Man(0, 2), true, false, kNone)});
    std::vector<BoardPlans::ColumnStep> steps;
    BoardPlans::CloseColumn(b, 0, 0, -1, steps);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_TRUE(steps[0].revealed);
    EXPECT_FALSE(steps[1].revealed);
    EXPECT_FALSE(b.stickmen[0].hidden);
    EXPECT_TRUE(b.stickmen[1].hidden);
}

TEST(Countdowns, ATapCountsDownFrontChainsAndIceButNotAStep) {
    BoardState b = Board(1, {With(Man(0, 0), false, true, kNone), With(Man(1, 0), false, true, kNone)},
                         {Shelf(0, 0, {Colors::RED}), Shelf(1, 1, {Colors::RED})});
    // The last count: one tap takes it to 0 and frees him. The other iced stickman is also in the
    // front row but is stepping, so the tap passes him by and he gets no entry in the list.
    b.stickmen[0].ice = 1;
    b.stickmen[1].stepping = true;
    b.shelves[0].chained = true;
    b.shelves[0].chainCount = 1;
    b.shelves[1].chained = true;
    std::vector<BoardPlans::Countdown> ices, chains;
    BoardPlans::CountIces(b, ices);
    BoardPlans::CountShelfChains(b, false, chains);
    ASSERT_EQ(ices.size(), 1u);
    EXPECT_TRUE(ices[0].released);
    EXPECT_FALSE(b.stickmen[0].iced);
    // Three is the starting value, which this test never sets, so it proves the count was not
    // touched. The chain of the second shelf is checked the same way.
    EXPECT_EQ(b.stickmen[1].ice, 3);
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_TRUE(chains[0].released);
    // A shelf freed from its chain is flagged on the board, so that its items can be offered in a
    // later step.
    EXPECT_TRUE(b.shelves[0].offerPending);
    EXPECT_EQ(b.shelves[1].chainCount, 3) << "only front shelves count down";
}

TEST(SlotPlans, PackLeftOnlyWhenNobodyCanCollect) {
    BoardState b = Board(3, {Man(0, 0, Colors::BLUE), Man(1, 0, Colors::GREEN)});
    // Slot 0 is left empty and there are no shelves, so nobody can collect and the row may close
    // up: slots 1 and 2 move to 0 and 1.
    Seat(b, 0, 1, 1);
    Seat(b, 1, 2, 2);
    auto jumps = BoardPlans::OrderSlots(b);
    ASSERT_EQ(jumps.count, 2);
    EXPECT_EQ(jumps.entries[0].stickman, 0);
    EXPECT_EQ(jumps.entries[0].slot, 0);
    // The plan updates the occupants as it goes, and the slot left behind is set to -1, the mark
    // of an empty one.
    EXPECT_EQ(b.slots[1].occupant, 1);
    EXPECT_EQ(b.slots[2].occupant, -1);
    auto order = BoardPlans::SlotsToFeed(b);
    ASSERT_EQ(order.count, 2);
    // After the packing, slot 1 holds stickman 1 with two items, ahead of stickman 0 with one.
    EXPECT_EQ(order.entries[0], 1) << "fullest first";
}

TEST(Timing, AZeroLengthTweenEndsOnItsFirstFrame) {
    // A tween of no length and no delay still takes one tick, so whatever waits for its end gets a
    // frame in which it ends.
    EXPECT_EQ(BoardTiming::TweenTicks(0, 0), 1);
    EXPECT_GT(BoardTiming::TweenTicks(BoardTiming::squashSeconds, 0.08f),
              BoardTiming::TweenTicks(BoardTiming::squashSeconds, 0));
    EXPECT_EQ(BoardTiming::FlightFrames(2.2f), 28);
}

}  // namespace
