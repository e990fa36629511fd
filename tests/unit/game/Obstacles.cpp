// Obstacles: chained pairs taken together, lonely chains, ice knocked off by taps, shelf chains
// counted per stickman with both looks, covers and glass, and buying the locked slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "board/ItemScript.h"
#include "board/ShelfObject.h"
#include "board/SlotObject.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/SA.h"
#include "tests/support/TestGame.h"

using StandardAssets::SA;

namespace {

// Matches the start of the clip's path up to the underscore, so "chain" accepts "sounds/chain_..."
// but not a longer type that merely begins with it. It takes the sounds from the backend as it
// looks, so ask about one type per action; the tests also take and drop earlier sounds before the
// tap they examine.
bool SoundPlayed(const std::string& type) {
    for (const auto& s : engine::HeadlessBackend::Active()->TakeSounds()) {
        if (s.clip.find("sounds/" + type + "_") == 0)
            return true;
    }
    return false;
}

// A chain never built (the stickman was never chained) is not shown either.
bool Shown(const engine::GameObject* chain) {
    // activeSelf is the chain object's own switch, whatever the state of its parents.
    return chain != nullptr && chain->activeSelf();
}

// A stickman under ice or a cover can't be taken by its own tap, but a tap on its chained partner
// takes both. Stickmen 0 and 1 fill slots 0 and 1, then 2 and 3 fill slots 2 and 3, which empties
// the front row.
TEST(ChainedStickmen, AnIcedOrHiddenPartnerIsTakenAlongByTheForcedTap) {
    TestGame game({.levelFile = "pair_partners.json", .set = {{"level", "3"}}});
    ClickableObject* iced = game.StickmanAt(1, 0);
    ClickableObject* hidden = game.StickmanAt(3, 0);
    game.Tap(0, 0);
    EXPECT_TRUE(iced->isClicked);
    EXPECT_EQ(game.Slot(1)->myObj, iced);
    // Once taken, the partner has to drop its chain direction too, or it would still count as half
    // of a pair.
    EXPECT_EQ(iced->isChained, ChainDirection::NONE);
    game.Tap(2, 0);
    EXPECT_TRUE(hidden->isClicked);
    EXPECT_EQ(game.Slot(3)->myObj, hidden);
    EXPECT_TRUE(GameManager::GetBottomObjects().empty());
    EXPECT_FALSE(Shown(hidden->rightChainObj) || Shown(hidden->leftChainObj));
}

// SetChains with no partner must clear the direction as well as the pictures: a leftover RIGHT
// would make the tap look for a neighbour that isn't there.
TEST(ChainedStickmen, ARightChainWithoutNeighbourPlaysAsAPlainStickman) {
    TestGame game({.levelFile = "ice_step.json", .set = {{"level", "3"}}});
    ClickableObject* last = game.StickmanAt(1, 0);
    last->isChained = ChainDirection::RIGHT;
    // No partner, as the rules core leaves a chain whose neighbour is not there.
    last->SetChains(nullptr);
    EXPECT_EQ(last->isChained, ChainDirection::NONE);
    EXPECT_FALSE(Shown(last->rightChainObj));
    EXPECT_FALSE(Shown(last->leftChainObj));
    game.Tap(1, 0);
    EXPECT_TRUE(last->isClicked);
}

// Ice loses one piece for each accepted tap, provided that the stickman already stood in front
// when the tap came. So three pieces survive the tap that brings it forward, survive the refused
// tap on itself, and become two with the tap on its neighbour.
TEST(Ice, SurvivesTheTapInWhichItsStickmanStepsForwardThenComesOffPieceByPiece) {
    TestGame game({.levelFile = "ice_step.json", .set = {{"level", "3"}}});
    ClickableObject* iced = game.StickmanAt(0, 1);
    ASSERT_EQ(iced->iceParts.size(), 3u);
    // Under ice the animation is held still by a speed of zero.
    EXPECT_EQ(iced->anim->speed, 0.0f);
    game.Tap(0, 0);  // the iced one steps into the front row during this tap
    EXPECT_EQ(iced->myCoor.y, 0);
    EXPECT_EQ(iced->iceParts.size(), 3u);
    // The step forward has to finish first, so that the next tap meets a stickman standing in the
    // front row.
    game.Settle();
    game.Tap(0, 0);
    EXPECT_TRUE(game.LogContains("IT'S ICED!"));  // refused taps do not count
    EXPECT_EQ(iced->iceParts.size(), 3u);
    game.Tap(1, 0);
    EXPECT_EQ(iced->iceParts.size(), 2u);
    EXPECT_TRUE(iced->isIced);
}

// The count goes down per stickman, not per tap. The pair at the front takes two off a chain of
// three, leaving 1 on both chained shelves, and the label must follow the count.
TEST(ShelfChains, APairTapCountsTwiceOnEveryChainedFrontShelf) {
    TestGame game({.levelFile = "shelf_chains.json", .set = {{"level", "3"}}});
    ShelfObject* a = game.ShelfAt(0, 0);
    ShelfObject* b = game.ShelfAt(1, 0);
    game.Tap(0, 0);
    EXPECT_EQ(a->chainCount, 1);
    EXPECT_EQ(b->chainCount, 1);
    EXPECT_EQ(a->txt_chain->text, "1");
}

TEST(ShelfChains, ThreeTapsBreakTheChainsOneByOneThenRelease) {
    TestGame game({.levelFile = "shelf_chains.json", .set = {{"level", "3"}}});
    ShelfObject* a = game.ShelfAt(0, 0);
    // Drops the sounds made so far, so the chain sound found below comes from the next tap.
    engine::HeadlessBackend::Active()->TakeSounds();
    game.Tap(2, 0);
    // Without glass the chains fall from the highest number down: chainObj3 at the first hit, then
    // chainObj2, and chainObj last.
    EXPECT_FALSE(a->chainObj3->activeSelf());
    EXPECT_TRUE(a->chainObj2->activeSelf());
    EXPECT_TRUE(SoundPlayed("chain"));
    game.Settle();
    game.Tap(1, 1);  // GREEN behind: refused, no count
    EXPECT_EQ(a->chainCount, 2);
    // Both hits land in one tap, taking the count from 2 to 0, so the last two chains go together
    // and the shelf is released at once.
    game.Tap(0, 0);  // the pair: two hits
    EXPECT_FALSE(a->chainObj2->activeSelf());
    EXPECT_FALSE(a->chainObj->activeSelf());
    EXPECT_FALSE(a->isChained);
    EXPECT_TRUE(a->lockObj->GetComponent<engine::Animator>()->GetBool("play"));
    game.Settle();
    // Released: a GREEN sent now takes the pears.
    ClickableObject* green = game.StickmanAt(0, 0);
    // The pair has left the column, so the stickman behind it has moved up to (0, 0).
    ASSERT_NE(green, nullptr);
    game.Tap(0, 0);
    game.Settle();
    // Three items in hand show that the released shelf serves stickmen again.
    EXPECT_EQ(green->myItems.size(), 3u);
}

// With glass the three hits show differently. The first cracks the pane and leaves chainObj3 on,
// the second removes chainObj, and the third removes the other two chains together with the pane.
// A change to the order for plain shelves therefore doesn't carry over to these.
TEST(ShelfChains, WithGlassTheFirstHitCracksThePaneAndTheThirdShattersIt) {
    TestGame game({.levelFile = "glass_chain.json", .set = {{"level", "3"}, {"shelfGlass", "true"}}});
    ShelfObject* chained = game.ShelfAt(0, 1);
    ASSERT_TRUE(chained->glassObject->activeSelf());
    ASSERT_TRUE(chained->img_crack->gameObject().activeSelf());
    // The crack picture is switched on from the start but fully transparent; hits raise its alpha
    // instead of activating it.
    EXPECT_EQ(chained->img_crack->color.a, 0.0f);
    game.Tap(0, 0);  // empties the front shelf; the chained one comes forward and keeps its glass
    game.Settle();
    EXPECT_EQ(chained->myCoor.y, 0);
    // An unchained shelf loses its glass when it reaches the front. A chained one keeps it,
    // because here the pane breaks with the chains.
    EXPECT_TRUE(chained->glassObject->activeSelf());
    EXPECT_EQ(chained->chainCount, 3);  // it stood behind during that tap
    engine::HeadlessBackend::Active()->TakeSounds();
    game.Tap(1, 0);
    EXPECT_FLOAT_EQ(chained->img_crack->color.a, 0.75f);
    EXPECT_TRUE(SoundPlayed("glassCrack"));
    EXPECT_TRUE(chained->chainObj3->activeSelf());
    game.Settle();
    // The second hit, which brings the count from 2 to 1. The next tap is the third and releases
    // the shelf.
    game.Tap(0, 0);  // GREEN, now in front
    EXPECT_FALSE(chained->chainObj->activeSelf());
    EXPECT_TRUE(chained->chainObj2->activeSelf());
    game.Settle();
    engine::HeadlessBackend::Active()->TakeSounds();
    game.Tap(2, 0);
    EXPECT_FALSE(chained->chainObj2->activeSelf());
    EXPECT_FALSE(chained->chainObj3->activeSelf());
    EXPECT_FALSE(chained->glassObject->activeSelf());
    EXPECT_TRUE(SoundPlayed("glassBreak"));
    EXPECT_FALSE(chained->isChained);
    game.Settle();
    EXPECT_TRUE(chained->done);  // the waiting GREEN took the pears once it was released
}

// A cover takes the place of the glass, so even with shelfGlass on there is no pane to break when
// the shelf comes forward and is uncovered.
TEST(ShelfCovers, AHiddenShelfWearsNoGlassAndIsRevealedWithoutShattering) {
    TestGame game({.levelFile = "shelf_covers.json", .set = {{"level", "3"}, {"shelfGlass", "true"}}});
    ShelfObject* chained = game.ShelfAt(0, 1);
    ASSERT_FALSE(chained->glassObject->activeSelf());  // hidden shelves wear no glass
    ShelfObject* covered = game.ShelfAt(1, 1);
    EXPECT_FALSE(covered->glassObject->activeSelf());
    EXPECT_TRUE(covered->hiddenObj->activeSelf());
    game.Tap(0, 0);  // takes the leftmost apples
    game.Settle();
    engine::HeadlessBackend::Active()->TakeSounds();
    // Nothing chains this shelf, so reaching the front is enough to uncover it.
    game.Tap(1, 0);  // empties (1,0): the covered shelf comes forward
    game.Settle();
    EXPECT_EQ(covered->myCoor.y, 0);
    EXPECT_FALSE(covered->isHidden);
    EXPECT_FALSE(covered->hiddenObj->activeSelf());
    EXPECT_FALSE(SoundPlayed("glassBreak"));
}

// Unlike the unchained shelf above, this one stays covered on arrival, and its three items must
// still be there. It also has to finish its move: a shelf left in isMoving would not have come to
// rest.
TEST(ShelfCovers, AChainedShelfArrivingInFrontKeepsItsCoverAndItsItems) {
    TestGame game({.levelFile = "shelf_covers.json", .set = {{"level", "3"}}});
    ShelfObject* chained = game.ShelfAt(0, 1);
    game.Tap(0, 0);
    game.Settle();
    EXPECT_EQ(chained->myCoor.y, 0);
    EXPECT_TRUE(chained->isHidden);
    EXPECT_TRUE(chained->isChained);
    EXPECT_EQ(chained->myItems.size(), 3u);
    EXPECT_FALSE(chained->isMoving);
}

// Glass marks shelves that can't be reached yet, so the front shelf has none and the middle one
// loses its pane as it arrives.
TEST(ShelfGlass, ShowsOnBackShelvesAndShattersOnArrival) {
    TestGame game({.levelFile = "shelf_column.json", .set = {{"level", "3"}, {"shelfGlass", "true"}}});
    ShelfObject* middle = game.ShelfAt(0, 1);
    ASSERT_TRUE(middle->glassObject->activeSelf());
    EXPECT_FALSE(game.ShelfAt(0, 0)->glassObject->activeSelf());
    engine::HeadlessBackend::Active()->TakeSounds();
    game.Tap(0, 0);
    game.Settle();
    EXPECT_FALSE(middle->glassObject->activeSelf());
    EXPECT_TRUE(SoundPlayed("glassBreak"));
    // The shards fly off as separate bodies, so each has to be switched off again once the scene
    // has settled.
    for (auto* shard : middle->glassPieces) EXPECT_FALSE(shard->gameObject().activeSelf());
}

// The coins held before the tap and whether they are enough.
struct Purchase {
    int coins;
    bool bought;
};
class BuyingTheSlot : public ::testing::TestWithParam<Purchase> {};

// The price is 50. With 49 the slot stays locked, the coins stay at 49 and one haptic reports the
// refusal; with 50 the slot opens, 0 coins remain and there is no haptic.
TEST_P(BuyingTheSlot, NeedsTheFullPrice) {
    TestGame game(
        {.levelFile = "single.json", .set = {{"level", "3"}, {"coins", std::to_string(GetParam().coins)}}});
    SlotObject* locked = game.Slot(4);
    ASSERT_FALSE(locked->active);
    EXPECT_EQ(locked->cost, 50);
    EXPECT_EQ(locked->txt_cost->text, "50");
    game.Run(0.2f);
    // Clears earlier haptics, so the number checked below belongs to this tap alone.
    engine::HeadlessBackend::Active()->TakeHaptics();
    game.TapSlot(4);
    EXPECT_EQ(locked->active, GetParam().bought);
    EXPECT_EQ(SA::SaveData.coins, GetParam().bought ? GetParam().coins - 50 : GetParam().coins);
    auto haptics = engine::HeadlessBackend::Active()->TakeHaptics();
    EXPECT_EQ(haptics.size(), GetParam().bought ? 0u : 1u);
    // The lock shrinks over time, so its scale is near zero only after settling, while active and
    // the coins change within the tap.
    game.Settle();
    if (GetParam().bought) {
        EXPECT_NEAR(locked->lockObject->transform().localScale().x, 0, 1e-4f);
        EXPECT_TRUE(locked->lockAnim->GetBool("play"));
    }
    game.TapSlot(4);  // active now, or still too poor: nothing changes
    EXPECT_EQ(SA::SaveData.coins, GetParam().bought ? GetParam().coins - 50 : GetParam().coins);
}

// The padlock is built only for a slot that is locked, where it has always stood among the
// slot's parts; a free slot has none to show.
TEST(SlotLock, OnlyALockedSlotHasOneBetweenItsModelAndItsBurst) {
    // The plain level opens with slots 0 to 3 free and slot 4 for sale.
    TestGame game({.levelFile = "single.json", .set = {{"level", "3"}}});
    for (int i = 0; i < 4; ++i) {
        SlotObject* free = game.Slot(i);
        ASSERT_TRUE(free->active) << i;
        EXPECT_EQ(free->lockObject, nullptr) << i;
        // Looks for the child by name too, so a lock that was built but not stored in lockObject
        // would also be found.
        EXPECT_EQ(free->transform().Find("Lock"), nullptr) << i;
    }
    SlotObject* locked = game.Slot(4);
    ASSERT_NE(locked->lockObject, nullptr);
    // Stricter than activeSelf: the parents have to be active as well, so the lock can really be
    // seen.
    EXPECT_TRUE(locked->lockObject->activeInHierarchy());
    std::vector<std::string> parts;
    for (engine::Transform* child : locked->transform().children())
        parts.push_back(child->gameObject().name());
    // Compares names and order, so a part added to the slot or built at another moment fails here.
    EXPECT_EQ(parts, (std::vector<std::string>{"Model", "Lock", "Buy Burst"}));
}

// One coin short of the price and exactly the price, the two sides of the limit.
INSTANTIATE_TEST_SUITE_P(Slots, BuyingTheSlot, ::testing::Values(Purchase{49, false}, Purchase{50, true}),
                         [](const auto& info) { return "coins" + std::to_string(info.param.coins); });

}  // namespace
