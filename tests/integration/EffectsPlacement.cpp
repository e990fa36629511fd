// Effects that answer the player where the player looks: the praise rises from the stickman that
// finished, and buying the locked slot bursts and bounces the slot.
#include <gtest/gtest.h>

#include "board/ClickableObject.h"
#include "board/FeedbackScript.h"
#include "board/GameManager.h"
#include "board/SlotObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/TestGame.h"

namespace {

// Boots a one-stickman game for each test, acts on it through taps and stepped frames, then reads
// the live scene objects to check an effect. The praise is compared with the finished stickman's
// position projected to the screen; the slot is read right after the tap, mid-bounce and once the
// board has settled.
TEST(Praise, RisesFromTheStickmanThatEarnedIt) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "3"}}});
    ClickableObject* s = game.StickmanAt(0, 0);
    game.Tap(0, 0);
    // Steps single frames and stops at the first one in which the praise moves, so its position is
    // read near its start. The limit of 600 frames ends the wait if none comes, and the assert
    // below reports it.
    for (int i = 0; i < 600 && !FeedbackScript::Instance->isMoving; ++i) game.Frames(1);
    ASSERT_TRUE(FeedbackScript::Instance->isMoving) << "no praise";
    engine::Vector3 stickman = engine::Camera::main()->WorldToScreenPoint(s->transform().position());
    engine::Vector3 praise = FeedbackScript::Instance->scaleObj->transform().position();
    float width = static_cast<float>(engine::Screen::width());
    EXPECT_NEAR(praise.x, stickman.x, width * 0.2f) << "beside the stickman, kept on the screen";
    EXPECT_GT(praise.y, stickman.y) << "above it";
    EXPECT_LT(praise.y - stickman.y, static_cast<float>(engine::Screen::height()) * 0.2f);
}

TEST(SlotPurchase, BuyingBurstsAndBouncesTheSlot) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "3"}, {"coins", "60"}}});
    SlotObject* locked = game.Slot(4);
    ASSERT_FALSE(locked->active);
    ASSERT_NE(locked->ps_buy, nullptr);
    game.TapSlot(4);
    EXPECT_TRUE(locked->active);
    EXPECT_TRUE(locked->ps_buy->isPlaying());
    game.Frames(6);
    // The sample has to fall inside the bounce: Settle lets it finish, and the scale is then back
    // at one.
    EXPECT_FALSE(locked->model->localScale() == engine::Vector3::one()) << "the pad bounces";
    game.Settle();
    EXPECT_TRUE(locked->model->localScale() == engine::Vector3::one());
}

}  // namespace
