// Dead boards end within a second (from the first frame, on the first level too, or at a refused
// tap); a board only the locked slot can move points at its padlock with a lesson until bought.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/ClickableObject.h"
#include "board/FeedbackScript.h"
#include "board/GameManager.h"
#include "board/SlotObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "framework/PanelManager.h"
#include "framework/SA.h"
#include "presentation/TutorialManager.h"
#include "tests/support/TestGame.h"

using nlohmann::json;
using StandardAssets::SA;

namespace {

bool Has(const json& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

/// Runs frames until the game has ended, at most `seconds`; the game time it ended at.
double RunUntilEnded(TestGame& game, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && SA::IsGame(); ++i) game.Frames(1);
    return json::parse(game.State())["time"].get<double>();
}

struct DeadStart {
    const char* name;
    int level;  // zero-based, as the save record holds it
    friend void PrintTo(const DeadStart& d, std::ostream* os) { *os << d.name; }
};

class DeadFromTheStart : public ::testing::TestWithParam<DeadStart> {};

TEST_P(DeadFromTheStart, LosesWithItsReasonWithinASecond) {
    // Only iced stickmen in front, nobody in a slot: no tap can ever be accepted.
    TestGame game({.levelFile = "dead_start.json", .set = {{"level", std::to_string(GetParam().level)}}});
    json boot = json::parse(game.State());
    double ended = RunUntilEnded(game, 2);
    ASSERT_FALSE(SA::IsGame()) << "the dead board is still being played";
    EXPECT_LE(ended, 1.0) << "lost only at " << ended << " s";
    bool logged = game.LogContains("NO MOVES LEFT!");  // during the boot, or after it
    for (const json& entry : boot["log"]) logged = logged || entry["text"] == "NO MOVES LEFT!";
    EXPECT_TRUE(logged);
    EXPECT_TRUE(FeedbackScript::Instance->isWarningShowing) << "the reason is not shown";
    game.Run(0.6f);
    json state = json::parse(game.State());
    EXPECT_EQ(state["result"], "lose");
    EXPECT_TRUE(Has(state["panels"], "lose")) << state["panels"].dump();
    // The lose screen says why in its own line; the popup does not print it a second time over it.
    ASSERT_NE(FeedbackScript::Instance->warningReason, nullptr);
    EXPECT_TRUE(FeedbackScript::Instance->warningReason->activeInHierarchy());
    EXPECT_FALSE(FeedbackScript::Instance->warningText->activeInHierarchy());
    // The loss is heard: the check waits for the sounds to be ready.
    EXPECT_TRUE(Has(boot["sounds"], "fail") || Has(state["sounds"], "fail"));
    EXPECT_EQ(SA::SaveData.level, GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(DeadBoards, DeadFromTheStart,
                         ::testing::Values(DeadStart{"FirstLevel", 0}, DeadStart{"LaterLevel", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

/// full_row.json: four taps fill the four free slots with stickmen who find nothing to collect.
class FullRowOfWaiters : public ::testing::Test {
protected:
    void Fill(int coins) {
        game = std::make_unique<TestGame>(TestGameOptions{
            .levelFile = "full_row.json", .set = {{"level", "3"}, {"coins", std::to_string(coins)}}});
        for (int x = 0; x < 4; ++x) game->Tap(x, 0);
        game->Settle();
    }
    json State() { return json::parse(game->State()); }
    std::unique_ptr<TestGame> game;
};

TEST_F(FullRowOfWaiters, WithTheCoinsTheHandAndALessonPointAtThePadlockUntilItIsBought) {
    Fill(50);
    ASSERT_TRUE(SA::IsGame());
    json state = State();
    EXPECT_EQ(state["pointing"], json({{"slot", 4}})) << state["pointing"].dump();
    EXPECT_TRUE(Has(state["overlays"], "tut_buySlot")) << state["overlays"].dump();
    EXPECT_TRUE(Has(state["overlays"], "img_tutorialHand"));
    engine::Transform* line = TutorialManager::instance->tutBuySlot->transform().Find("txt_lesson");
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->gameObject().GetComponent<engine::Text>()->text.find("50 coins"), std::string::npos);

    // Nothing else happens while the player thinks it over.
    game->Run(5);
    state = State();
    EXPECT_EQ(state["result"], "none");
    EXPECT_TRUE(Has(state["overlays"], "tut_buySlot"));

    game->TapSlot(4);
    game->Frames(2);
    state = State();
    EXPECT_EQ(state["coins"], 0);
    EXPECT_FALSE(Has(state["overlays"], "tut_buySlot"));
    EXPECT_FALSE(Has(state["overlays"], "img_tutorialHand"));
    EXPECT_TRUE(state["pointing"].is_null());

    // Play goes on: the next front stickman takes the bought slot.
    ClickableObject* next = game->StickmanAt(0, 0);
    ASSERT_NE(next, nullptr);
    game->Tap(0, 0);
    EXPECT_TRUE(next->isClicked);
    EXPECT_EQ(next->mySlot, game->Slot(4));
}

TEST_F(FullRowOfWaiters, WithTooFewCoinsItIsALossWithoutAHint) {
    Fill(49);
    json state = State();
    EXPECT_EQ(state["result"], "lose");
    EXPECT_TRUE(game->LogContains("NO MOVES LEFT!"));
    EXPECT_FALSE(Has(state["overlays"], "tut_buySlot"));
    EXPECT_EQ(TutorialManager::instance->offeredSlot(), nullptr);
}

TEST_F(FullRowOfWaiters, TheLessonShowsAgainAtEveryRetry) {
    Fill(50);
    ASSERT_TRUE(Has(State()["overlays"], "tut_buySlot"));
    // Spent elsewhere: the board is dead now, and the next refused tap notices it.
    game->Do("set coins 0");
    game->Tap(0, 0);
    game->Settle();
    json lost = State();
    ASSERT_EQ(lost["result"], "lose");
    EXPECT_FALSE(Has(lost["overlays"], "tut_buySlot")) << "still asks to buy once the level is lost";
    EXPECT_TRUE(lost["pointing"].is_null());
    game->Do("set coins 50");
    game->Click("btn_retry");
    game->Settle();
    for (int x = 0; x < 4; ++x) game->Tap(x, 0);
    game->Settle();
    EXPECT_TRUE(Has(State()["overlays"], "tut_buySlot"));
}

/// A board that has become dead while waiting on the coins ends at the next refused tap.
struct RefusedTap {
    const char* name;
    const char* tap;
    const char* line;
    friend void PrintTo(const RefusedTap& r, std::ostream* os) { *os << r.name; }
};

class DeadAtARefusedTap : public ::testing::TestWithParam<RefusedTap> {};

TEST_P(DeadAtARefusedTap, EndsWithinASecond) {
    TestGame game({.levelFile = "full_row.json", .set = {{"level", "3"}, {"coins", "50"}}});
    for (int x = 0; x < 4; ++x) game.Tap(x, 0);
    game.Settle();
    ASSERT_TRUE(SA::IsGame());
    game.Do("set coins 0");
    game.Run(2);
    ASSERT_TRUE(SA::IsGame()) << "nothing on the board ran the check";
    double before = json::parse(game.State())["time"].get<double>();
    game.Do(GetParam().tap);
    EXPECT_TRUE(game.LogContains(GetParam().line));
    double ended = RunUntilEnded(game, 2);
    ASSERT_FALSE(SA::IsGame());
    EXPECT_LE(ended - before, 1.0);
    EXPECT_TRUE(game.LogContains("NO MOVES LEFT!"));
}

INSTANTIATE_TEST_SUITE_P(DeadBoards, DeadAtARefusedTap,
                         ::testing::Values(RefusedTap{"OnAStickman", "tap 0 0", "NO EMPTY SLOT!"},
                                           RefusedTap{"OnThePadlock", "tap-slot 4", "NOT ENOUGH COINS!"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
