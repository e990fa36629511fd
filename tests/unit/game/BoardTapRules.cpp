// The tap: every refusal with its line and feedback, the slot it takes, and the two walks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "board/ClickableObject.h"
#include "board/FeedbackScript.h"
#include "board/GameManager.h"
#include "board/SlotObject.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilder.h"
#include "framework/PanelManager.h"
#include "framework/SA.h"
#include "tests/support/TestGame.h"

using StandardAssets::SA;

namespace {

bool AnySlotTaken() {
    // Locked slots are looked at too, so a stickman wrongly placed in one is also noticed.
    for (SlotObject* s : GameManager::instance->slots) {
        if (s->myObj != nullptr)
            return true;
    }
    return false;
}

int MediumHaptics() {
    int n = 0;
    // Taking the haptics also clears them, so each count covers only the time since the last call.
    // Other labels are dropped along with the counted ones.
    for (const auto& h : engine::HeadlessBackend::Active()->TakeHaptics())
        n += h.request.label == "MediumImpact";
    return n;
}

// The board reaches the bottom of the screen: lessons shown there would take taps on the back rows.
std::vector<std::pair<std::string, std::string>> LessonsSeen(
    std::vector<std::pair<std::string, std::string>> set) {
    // The set is this function's own copy; the three lessons are added to it as already seen, and
    // the caller's settings stay first.
    for (const char* lesson : {"tutHiddenStickman", "tutIcedStickman", "tutChainedStickman"})
        set.emplace_back(lesson, "true");
    return set;
}

// One row of the table below. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores; x and y are the grid cell to tap.
struct Refusal {
    const char* name;
    std::vector<std::pair<std::string, std::string>> set;
    int x, y;
    const char* line;
    // Stands for two effects that must come together: the shake tween and one medium haptic.
    bool shakes;
    const char* text;  // shown near the finger
};

// The reason is on screen above the tapped piece, with the refusal sound, and goes after about a second.
void ExpectReasonNear(TestGame& game, const std::string& text, engine::Vector3 worldPoint) {
    // Call this straight after the tap: the time checks below count from here, so frames run in
    // between would use up the message's life.
    nlohmann::json state = nlohmann::json::parse(game.State());
    EXPECT_EQ(state["refusal"], text) << state.dump();
    const auto& sounds = state["sounds"];
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "refusal"), sounds.end()) << sounds.dump();
    // The tapped point is projected to screen pixels so that it can be compared with the message's
    // own position.
    engine::Vector3 tapped = engine::Camera::main()->WorldToScreenPoint(worldPoint);
    engine::Vector3 shown = FeedbackScript::Instance->refusalObj->transform().position();
    float h = static_cast<float>(engine::Screen::height());
    // The limits are shares of the screen, a quarter of its width and a fifth of its height, so
    // they hold at any resolution. Screen y grows upwards, so a larger y is above the finger.
    EXPECT_LT(std::fabs(shown.x - tapped.x), 0.25f * static_cast<float>(engine::Screen::width()));
    EXPECT_GT(shown.y, tapped.y) << "below the finger, under it";
    EXPECT_LT(shown.y - tapped.y, 0.2f * h) << "far from the finger";
    game.Run(0.5f);
    EXPECT_EQ(nlohmann::json::parse(game.State())["refusal"], text);
    // Together with the half second above this makes 1.2 s: the text must still be there at 0.5 s
    // and gone by then.
    game.Run(0.7f);
    EXPECT_TRUE(nlohmann::json::parse(game.State())["refusal"].is_null());
}

class TapRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(TapRefusals, LogItsLineAndTakeNoSlot) {
    const Refusal& r = GetParam();
    auto set = LessonsSeen(r.set);
    set.emplace_back("level", "3");
    TestGame game({.levelFile = "refusals.json", .set = set});
    // The result is thrown away on purpose: haptics from loading the level would otherwise be
    // counted as the refusal's.
    engine::HeadlessBackend::Active()->TakeHaptics();
    game.Run(0.2f);  // the haptic gate opens
    ClickableObject* s = game.StickmanAt(r.x, r.y);
    ASSERT_NE(s, nullptr);
    game.Tap(r.x, r.y);
    EXPECT_TRUE(game.LogContains(r.line)) << game.State();
    // A refusal is a reason, not an error.
    for (const engine::LogEntry& entry : engine::Log::Since(game.logMark())) {
        // Only the refusal's own line is checked for its level. The loop passes if the line is
        // absent, which is why LogContains is asked first.
        if (entry.text == r.line) {
            EXPECT_EQ(entry.level, engine::LogLevel::Warning) << r.line;
        }
    }
    // A refused tap must leave the board as it was: no slot filled, the stickman not marked as
    // clicked and still in its cell.
    EXPECT_FALSE(AnySlotTaken());
    EXPECT_FALSE(s->isClicked);
    EXPECT_EQ(game.StickmanAt(r.x, r.y), s);
    EXPECT_EQ(MediumHaptics(), r.shakes ? 1 : 0);
    // The tween is null until a first shake, so the pointer is tested before it is asked whether
    // it runs.
    EXPECT_EQ(s->shakeTween != nullptr && s->shakeTween->IsActive(), r.shakes);
    ExpectReasonNear(game, r.text, s->transform().position());
}

// The two chained cases log the same line and differ only in the text on screen, so that text is
// what tells the reasons apart. With slotCount 1 no slot can be used, and with 2 just one, which
// is too few for a pair.
INSTANTIATE_TEST_SUITE_P(
    Board, TapRefusals,
    ::testing::Values(
        Refusal{"BehindTheFrontRow", {}, 0, 1, "CAN'T CLICK!", true, "Front row only!"},
        Refusal{"Iced", {}, 1, 0, "IT'S ICED!", true, "Iced!"},
        // The ice check comes before the slot check (the coins keep the board alive).
        Refusal{"IcedWithNoSlot", {{"slotCount", "1"}, {"coins", "50"}}, 1, 0, "IT'S ICED!", true, "Iced!"},
        Refusal{"Hidden", {}, 1, 1, "IT'S HIDDEN!", true, "Hidden!"},
        Refusal{"ChainedBehind", {}, 2, 1, "IT'S CHAINED!", true, "Chained!"},
        Refusal{"ChainedWithOneFreeSlot",
                {{"slotCount", "2"}},
                2,
                0,
                "IT'S CHAINED!",
                true,
                "Needs 2 free slots!"},
        Refusal{"NoActiveSlot",
                {{"slotCount", "1"}, {"coins", "50"}},
                0,
                0,
                "NO EMPTY SLOT!",
                true,
                "No free slot!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TapGates, UiGameManagerAndSecondTapRefuseWithoutShaking) {
    TestGame game({.levelFile = "refusals.json", .set = {{"level", "3"}}});
    game.Run(0.2f);
    engine::HeadlessBackend::Active()->TakeHaptics();

    // Any interface element over the stickman takes the tap (a bare image: a panel's buttons would act).
    engine::Transform* ui = StandardAssets::PanelManager::manager->transform().Find("UI Canvas");
    engine::Image* cover = engine::UiBuilder::CreateImage(
        "img_cover", ui, engine::UiBuilder::Layout::Stretch(), engine::Color(0, 0, 0, 0.5f));
    game.Tap(0, 0);
    EXPECT_TRUE(game.LogContains("CAN'T CLICK - UI!"));
    // The cover has to go first, or the next tap would stop at the interface check and never reach
    // the canClick one.
    cover->gameObject().SetActive(false);

    GameManager::canClick = false;
    game.Tap(0, 0);
    EXPECT_TRUE(game.LogContains("CAN'T CLICK - GAMEMANAGER!"));
    // canClick is static and does not reset itself, so it is set back before the tap that has to
    // succeed.
    GameManager::canClick = true;
    EXPECT_FALSE(AnySlotTaken());
    // Checked before the accepted tap below, so the zero speaks only for the two gates.
    EXPECT_EQ(MediumHaptics(), 0);

    ClickableObject* s = game.StickmanAt(0, 0);
    game.Tap(0, 0);
    ASSERT_TRUE(s->isClicked);
    EXPECT_EQ(s->mySlot, game.Slot(0));
    game.MarkLog();
    // Click is called on the stickman itself, because after an accepted tap its old cell need not
    // lead to it any more.
    s->Click(false);
    EXPECT_TRUE(game.LogContains("ALREADY CLICKED!"));
}

TEST(TapSlots, TooFewCoinsForTheLockedSlotSayWhatItCosts) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "3"}, {"coins", "60"}}});
    SlotObject* locked = game.Slot(4);
    // With 60 coins the player is 10 short, and the message must name the full price, not the
    // difference.
    locked->cost = 70;  // the text follows the slot's own price
    // The scene was changed by hand, so the game has to read it again before the tap.
    GameManager::instance->ReadScene();
    game.Run(0.2f);
    game.MarkLog();
    game.TapSlot(4);
    EXPECT_TRUE(game.LogContains("NOT ENOUGH COINS!"));
    EXPECT_FALSE(locked->active);
    EXPECT_EQ(SA::SaveData.coins, 60);
    ExpectReasonNear(game, "70 coins needed", locked->transform().position());
}

TEST(TapSlots, LockedSlotIsNeverChosen) {
    TestGame game({.levelFile = "close_up.json", .set = {{"level", "3"}}});
    // Nothing has been bought yet, so a slot is open exactly when it costs nothing.
    for (SlotObject* s : GameManager::instance->slots) EXPECT_EQ(s->active, s->cost == 0);
    // Take slots 0..3 by hand: the locked fifth is not free.
    std::vector<ClickableObject*> fake = GameManager::GetBottomObjects();
    // Only the slot's side of the link is set; the stickmen keep their cells and their own mySlot.
    // That is enough for the slot searches below.
    for (int i = 0; i < 4; ++i) game.Slot(i)->myObj = fake[static_cast<std::size_t>(i)];
    GameManager::instance->ReadScene();
    // Slot 4 is empty but locked, so the search has to come back with nothing.
    EXPECT_EQ(GameManager::GetSlot(), nullptr);
    EXPECT_FALSE(GameManager::HasSlotForTwo());
    game.Slot(3)->myObj = nullptr;
    GameManager::instance->ReadScene();
    EXPECT_EQ(GameManager::GetSlot(), game.Slot(3));
    // One free slot serves a single stickman but not a pair; freeing slot 2 as well makes it two
    // and turns the answer.
    EXPECT_FALSE(GameManager::HasSlotForTwo());
    game.Slot(2)->myObj = nullptr;
    GameManager::instance->ReadScene();
    EXPECT_TRUE(GameManager::HasSlotForTwo());
    // The stickmen were never really moved there, so the slots are emptied again before the game
    // ends.
    for (int i = 0; i < 4; ++i) game.Slot(i)->myObj = nullptr;
    GameManager::instance->ReadScene();
}

TEST(Walks, DirectWalkIsOnePointAndTurnsToFaceTheCameraBeforeArriving) {
    TestGame game({.levelFile = "close_up.json", .set = {{"level", "3"}}});
    ClickableObject* s = game.StickmanAt(0, 0);
    game.Tap(0, 0);
    // The single point is the slot itself; the longer route is tested in the next case.
    EXPECT_EQ(s->WalkPath().size(), 1u);
    while (s->isMoving) game.Frames(1);
    // The path is done; the arrival step waits for the 0.2 s turn.
    EXPECT_NE(std::find(ClickableObject::movingObjects.begin(), ClickableObject::movingObjects.end(), s),
              ClickableObject::movingObjects.end());
    EXPECT_TRUE(s->myItems.empty());
    // A quarter of a second covers the 0.2 s turn with about three frames to spare, after which
    // the arrival step has taken the stickman off the moving list.
    game.Run(0.25f);
    EXPECT_TRUE(ClickableObject::movingObjects.empty());
    EXPECT_NEAR(s->transform().eulerAngles().y, 180.0f, 0.5f);
    EXPECT_EQ(s->myItems.size(), 0u);  // no apple in front for RED here
    EXPECT_NEAR(engine::Vector3::Distance(s->transform().position(), game.Slot(0)->transform().position()), 0,
                1e-3f);
}

TEST(Walks, WalkRoundTheGridHasThirteenPointsEndingOnTheSlot) {
    // Only directlyToSlot differs from the default here; it switches the walk from the straight
    // line to the route round the grid.
    TestGame game({.levelFile = "close_up.json", .set = {{"level", "3"}, {"directlyToSlot", "false"}}});
    ClickableObject* s = game.StickmanAt(2, 0);
    game.Tap(2, 0);
    std::vector<engine::Vector3> path = s->WalkPath();
    ASSERT_EQ(path.size(), 13u);
    engine::Vector3 slot = game.Slot(0)->transform().position();
    EXPECT_NEAR(engine::Vector3::Distance(path.back(), slot), 0, 1e-4f);
    // The last but one point lies 1.5 units from the slot along z, so the final stretch runs
    // straight into it.
    EXPECT_NEAR(engine::Vector3::Distance(path[11], slot + engine::Vector3{0, 0, 1.5f}), 0, 1e-4f);
    // The first point is left out of the height check; points 1 to 10 must lie on the ground.
    for (std::size_t i = 1; i <= 10; ++i) EXPECT_FLOAT_EQ(path[i].y, 0.0f);
    while (!ClickableObject::movingObjects.empty()) game.Frames(1);
    EXPECT_NEAR(engine::Vector3::Distance(s->transform().position(), slot), 0, 1e-3f);
    // Arriving only starts the collection, so the flights need this extra time before the items
    // are counted.
    game.Settle();
    EXPECT_EQ(s->myItems.size(), 3u);
}

TEST(Walks, ShakeWhileShakingCompletesTheFirst) {
    // The tapped stickman is in a back row, where a lesson on screen could take the tap instead.
    TestGame game({.levelFile = "refusals.json", .set = LessonsSeen({{"level", "3"}})});
    ClickableObject* s = game.StickmanAt(0, 1);
    game.Tap(0, 1);
    // Kept apart because the second tap puts another tween into shakeTween, and the old one must
    // still be asked whether it ended.
    engine::TweenPtr first = s->shakeTween;
    ASSERT_TRUE(first && first->IsActive());
    // Five frames are about 0.08 s, so the second tap comes while the first shake is still
    // running.
    game.Frames(5);
    game.Tap(0, 1);
    EXPECT_FALSE(first->IsActive());
    EXPECT_TRUE(s->shakeTween->IsActive());
    // The second shake is a new tween, not the first one started again.
    EXPECT_NE(s->shakeTween, first);
}

}  // namespace
