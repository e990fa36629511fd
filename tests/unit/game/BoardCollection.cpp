// Collection: candidate shelves and their order, the delays of one call, counts and dots, shelves
// done after their flights, a column of shelves moving forward, and flights onto moving targets.
#include <gtest/gtest.h>

#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "board/ItemScript.h"
#include "board/SettingsScript.h"
#include "board/ShelfObject.h"
#include "board/SlotObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "tests/support/TestGame.h"

namespace {

// Conditions are checked only between frames, so the timing tolerances below are given in frames.
constexpr float kFrame = 1.0f / 60.0f;

// Game time from now until `done` holds, stepping frame by frame.
float TimeUntil(TestGame& game, const std::function<bool()>& done, float maxSeconds = 10) {
    double start = engine::Time::time();
    // The condition is tested before each step, so one that already holds costs no time. A timeout
    // is not reported: after 600 frames by default the loop just ends, and the caller's own checks
    // must notice.
    for (int i = 0; i < static_cast<int>(maxSeconds * 60) && !done(); ++i) game.Frames(1);
    return static_cast<float>(engine::Time::time() - start);
}

TEST(Collection, TakesLeftmostShelvesFirstAndSpacesTheFlights) {
    TestGame game({.levelFile = "collect_order.json", .set = {{"level", "3"}}});
    ShelfObject* left = game.ShelfAt(0, 0);
    ShelfObject* right = game.ShelfAt(2, 0);
    // The pointers are taken before the tap, because collecting removes the items from the
    // shelves' lists and shifts what is left.
    ItemScript* leftApple = left->myItems[0];
    std::vector<ItemScript*> rightApples = {right->myItems[0], right->myItems[1]};
    ClickableObject* red = game.StickmanAt(0, 0);
    game.Tap(0, 0);
    TimeUntil(game, [&] { return !red->myItems.empty(); });
    // All three items are assigned in one go, before any of them flies; the delays only space out
    // the take-offs.
    ASSERT_EQ(red->myItems.size(), 3u);
    EXPECT_EQ(red->myItems[0], leftApple);
    EXPECT_EQ(red->myItems[1], rightApples[0]);
    EXPECT_EQ(red->myItems[2], rightApples[1]);
    EXPECT_EQ(left->myItems.size(), 2u);  // the pears stay
    EXPECT_EQ(right->myItems.size(), 1u);
    // Each take-off squash lasts 0.1 s after its delay: 0, itemDelay, 2 x itemDelay.
    float d = SettingsScript::instance->itemDelay;
    // Each wait starts where the last one ended, so the sums give take-off times measured from the
    // assignment: 0.1, 0.1 + d and 0.1 + 2d.
    float first = TimeUntil(game, [&] { return red->myItems[0]->canMove; });
    float second = first + TimeUntil(game, [&] { return red->myItems[1]->canMove; });
    float third = second + TimeUntil(game, [&] { return red->myItems[2]->canMove; });
    EXPECT_NEAR(first, 0.1f, 1.5f * kFrame);
    EXPECT_NEAR(second - first, d, 1.5f * kFrame);
    EXPECT_NEAR(third - second, d, 1.5f * kFrame);
}

TEST(Collection, AnEmptiedShelfIsDoneAfterItsFlightsPlusTheShelfDelay) {
    TestGame game({.levelFile = "shelf_done.json", .set = {{"level", "3"}}});
    ShelfObject* two = game.ShelfAt(0, 0);
    ClickableObject* red = game.StickmanAt(0, 0);
    game.Tap(0, 0);
    TimeUntil(game, [&] { return !red->myItems.empty(); });
    // The flag is set as soon as the items are assigned, while the shelf stays in the top list
    // until its delay has passed.
    EXPECT_TRUE(two->done);
    // This has to be a reference: a copy would go on holding the shelf and the wait below would
    // run into its timeout.
    auto& shelves = GameManager::GetTopObjects();
    float wait =
        TimeUntil(game, [&] { return std::find(shelves.begin(), shelves.end(), two) == shelves.end(); });
    // Counted from the frame in which the items are assigned, so the travel time of the flights is
    // not part of it.
    float expected = 2 * SettingsScript::instance->itemDelay + SettingsScript::instance->shelfDelay;
    EXPECT_NEAR(wait, expected, 1.5f * kFrame);
    two->Done(0);  // a second call is ignored
    game.Settle();
    EXPECT_FALSE(two->gameObject().activeSelf());
}

TEST(Collection, AShelfColumnSetsOffStaggeredAndOnlyTheNewFrontOneBecomesCollectible) {
    TestGame game({.levelFile = "shelf_column.json", .set = {{"level", "3"}}});
    game.Tap(1, 0);  // GREEN waits: its pears are one row back
    game.Settle();
    ClickableObject* green = game.Slot(0)->myObj;
    // Being in a slot is not enough to collect: after everything settles GREEN still holds
    // nothing, which makes the later pick-up a result of the shelves moving.
    ASSERT_TRUE(green->myItems.empty());
    ShelfObject* middle = game.ShelfAt(0, 1);
    ShelfObject* back = game.ShelfAt(0, 2);
    engine::Vector3 backStart = back->transform().localPosition();
    game.Tap(0, 0);  // RED empties the front shelf
    TimeUntil(game, [&] { return middle->isMoving; });
    EXPECT_TRUE(back->isMoving);
    // Rows are reassigned when the move starts, not when the shelves arrive, so the coordinates
    // are already new while both still travel.
    EXPECT_EQ(middle->myCoor.y, 0);
    EXPECT_EQ(back->myCoor.y, 1);
    // A tenth of a second is inside the back shelf's wait, so its position can be compared
    // exactly, although isMoving is already true.
    game.Run(0.1f);
    EXPECT_EQ(back->transform().localPosition(), backStart);  // waits 0.15 s
    TimeUntil(game, [&] { return !middle->isMoving; });
    // The front shelf has stopped by now, so this measures only the pause between its arrival and
    // the collection.
    float wait = TimeUntil(game, [&] { return !green->myItems.empty(); });
    EXPECT_NEAR(wait, 0.2f, 1.5f * kFrame);
    EXPECT_EQ(back->myCoor.y, 1);
}

TEST(Collection, CountAndDotsFollowTheLandings) {
    TestGame game({.levelFile = "close_up.json", .set = {{"level", "3"}}});
    ClickableObject* s = game.StickmanAt(2, 0);
    EXPECT_FALSE(s->countText->gameObject().activeSelf());
    game.Tap(2, 0);
    TimeUntil(game, [&] { return s->LandedCount() == 1 && s->myItems.size() == 3; });
    TimeUntil(game, [&] { return s->LandedCount() >= 1; });
    // The text counts landed items, not assigned ones: three are already in the list while it
    // shows 1.
    EXPECT_EQ(s->countText->text, "1");
    EXPECT_TRUE(s->countText->gameObject().activeSelf());
    EXPECT_TRUE(s->greenDots[0]->activeSelf());
    EXPECT_FALSE(s->greenDots[1]->activeSelf());
    // A dot and its parent are switched separately: the parent shows during collection, the green
    // dot only once its item has landed.
    EXPECT_TRUE(s->greenDots[1]->transform().parent()->gameObject().activeSelf());
    TimeUntil(game, [&] { return s->LandedCount() == 3; });
    EXPECT_FALSE(s->countText->gameObject().activeSelf());
    // The third landing hides the parents, so the whole row goes together with the count.
    for (auto* dot : s->greenDots) EXPECT_FALSE(dot->transform().parent()->gameObject().activeSelf());
}

TEST(Collection, AStickmanWithThreeItemsTakesNothingMore) {
    TestGame game({.levelFile = "collect_order.json", .set = {{"level", "3"}}});
    ClickableObject* red = game.StickmanAt(0, 0);
    game.Tap(0, 0);
    TimeUntil(game, [&] { return red->myItems.size() == 3; });
    std::size_t standing = 0;
    for (ShelfObject* shelf : GameManager::GetTopObjects()) standing += shelf->myItems.size();
    // Both ways into collecting are tried, the stickman's own check and the one over the slots;
    // the total left on the shelves would reveal an item taken by either.
    red->CheckShelves();
    GameManager::CheckSlots();
    std::size_t after = 0;
    for (ShelfObject* shelf : GameManager::GetTopObjects()) after += shelf->myItems.size();
    EXPECT_EQ(after, standing);
    EXPECT_EQ(red->myItems.size(), 3u);
}

class Mover : public engine::Component {
protected:
    // Scaled by the frame time, this is 3 units a second, or 0.05 a frame at 60 frames a second.
    void Update() override { transform().Translate({3.0f * engine::Time::deltaTime(), 0, 0}); }
};

TEST(Flight, LandsExactlyOnATargetThatMovedDuringTheFlight) {
    TestGame game({.levelFile = "close_up.json", .set = {{"level", "3"}}});
    ItemScript* item = game.ShelfAt(0, 0)->myItems[0];
    engine::GameObject* target = engine::GameObject::Create("moving target");
    target->transform().SetPosition({0, 1, -3});
    target->AddComponent<Mover>();
    bool landed = false;
    item->Move(&target->transform(), 0, [&] { landed = true; });
    EXPECT_EQ(ItemScript::movingItems.size(), 1u);
    // Sending an item that is already flying must not list it twice, or an entry could remain
    // after the landing.
    item->Move(&target->transform(), 0, [&] { landed = true; });
    EXPECT_EQ(ItemScript::movingItems.size(), 1u);  // listed once
    float flight = TimeUntil(game, [&] { return landed; });
    // The flight lasts the 0.1 s squash plus 1 / itemMoveSpeed, whatever the distance, so a moving
    // target does not lengthen it.
    EXPECT_NEAR(flight, 0.1f + 1.0f / SettingsScript::instance->itemMoveSpeed, 2.5f * kFrame);
    EXPECT_EQ(item->transform().parent(), &target->transform());
    // The target covers about 0.05 units a frame, so landing where it stood one frame earlier
    // would miss this tolerance by far.
    EXPECT_NEAR(engine::Vector3::Distance(item->transform().position(), target->transform().position()), 0,
                1e-4f);
    EXPECT_TRUE(ItemScript::movingItems.empty());
}

}  // namespace
