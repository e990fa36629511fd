// The win screen's feature bar over the span between the feature passed last and the next one
// (a feature at exactly the new level unlocks at once, one past the last shows the emoji), its
// percentages, and the hands: the first level's guide pointing at the stickman to tap, and the
// pointer hand following a held pointer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/driver/Driver.h"
#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "board/SettingsScript.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ButtonClick.h"
#include "framework/SA.h"
#include "presentation/FeatureManagerScript.h"
#include "presentation/HandScript.h"
#include "presentation/TutorialHand.h"
#include "tests/support/TestGame.h"

using StandardAssets::SA;

namespace {

// Plays short levels through TestGame and checks what the win screen's feature bar and the two
// on-screen hands show. The bar tests that need known spans replace the settings' feature list
// after boot and before the winning tap, then read the widgets and the game's JSON state. The hand
// tests compare a hand's position with a stickman projected to the screen or with queued pointer
// events. Scene objects are looked up by walking the world's list for the first match by name or
// component type.
engine::GameObject* Named(const std::string& name) {
    for (engine::GameObject* o : engine::World::Get().objects()) {
        if (o != nullptr && o->name() == name)
            return o;
    }
    return nullptr;
}

// Gives the first T in the world's order, or null if there is none, so it suits components the
// scene holds once.
template <class T>
T* Find() {
    for (engine::GameObject* o : engine::World::Get().objects()) {
        if (T* t = o->GetComponent<T>())
            return t;
    }
    return nullptr;
}

struct Span {
    const char* name;
    int wonIndex;  // the level index won; the bar runs at wonIndex + 1
    // Fill before and after the win: the distance past the previous feature over the gap to the
    // next. With features at 5 and 10, winning index 6 runs from (6 - 5) / 5 = 0.2 to (7 - 5) / 5
    // = 0.4. With no feature before, the span starts at 0, so index 4 starts at 4 / 5 = 0.8.
    float from;
    float to;
    const char* fromText;
    const char* toText;
    // Set when the new level equals the feature's own level: the bar fills to 1, the icon replaces
    // the percentage and the new-feature sound plays.
    bool unlocks;
    const char* icon;
};

class FeatureSpans : public ::testing::TestWithParam<Span> {};

// Features at levels 5 and 10, a one-stickman level won with one tap.
TEST_P(FeatureSpans, TheBarRunsFromBeforeTheWinToAfterIt) {
    const Span& span = GetParam();
    TestGame game({.levelFile = "single.json", .set = {{"level", std::to_string(span.wonIndex)}}});
    // Replaced before the winning tap, so the expected fills depend on these two levels and not on
    // the shipped list.
    SettingsScript::instance->features = {{"Chains", "feature_chain", "bar_white", "bar_green", 5},
                                          {"Ice", "feature_ice", "bar_white", "bar_green", 10}};
    auto* backend = engine::HeadlessBackend::Active();
    game.Tap(0, 0);
    // Up to the win panel's feature group popping in.
    for (int i = 0; i < 600 && (FeatureManagerScript::instance == nullptr ||
                                !FeatureManagerScript::instance->gameObject().activeInHierarchy());
         ++i) {
        // Single frames, so that the loop stops as soon as the group is up; the timed checks below
        // count from that moment.
        game.Frames(1);
    }
    FeatureManagerScript* bar = FeatureManagerScript::instance;
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->gameObject().activeInHierarchy());
    EXPECT_EQ(SA::GetLevel(), span.wonIndex + 1);
    EXPECT_NEAR(bar->fill->fillAmount(), span.from, 1e-5);
    EXPECT_EQ(bar->percentText->text, span.fromText);
    EXPECT_EQ(bar->icon->sprite, span.icon);
    EXPECT_EQ(bar->button->enabled(), !span.unlocks);
    // Discards the sounds recorded so far, so the check near the end hears only what the bar
    // itself played.
    backend->TakeSounds();
    // The three runs sample the bar at about 0.45, 1.05 and 1.55 seconds: still waiting, on its
    // way with an unlocking bar's button still disabled, and finished.
    game.Run(0.45f);
    EXPECT_NEAR(bar->fill->fillAmount(), span.from, 1e-5) << "the bar waits half a second";
    game.Run(0.6f);
    EXPECT_GT(bar->fill->fillAmount(), span.from);
    EXPECT_EQ(bar->button->enabled(), !span.unlocks) << "held until the bar is full";
    game.Run(0.5f);
    EXPECT_NEAR(bar->fill->fillAmount(), span.to, 1e-5);
    EXPECT_EQ(bar->percentText->text, span.toText);
    EXPECT_TRUE(bar->button->enabled());
    EXPECT_EQ(bar->icon->gameObject().activeSelf(), span.unlocks);
    EXPECT_EQ(bar->percentText->gameObject().activeSelf(), !span.unlocks);
    bool played = false;
    // rfind with position 0 matches only at the start of the clip name, so any ending after the
    // prefix counts.
    for (const auto& sound : backend->TakeSounds())
        played = played || sound.clip.rfind("sounds/newFeature", 0) == 0;
    EXPECT_EQ(played, span.unlocks);
    auto state = nlohmann::json::parse(game.State());
    EXPECT_EQ(state["feature"]["unlocked"], span.unlocks);
    EXPECT_EQ(state["feature"]["text"], span.toText);
}

// The rows sit on both sides of each boundary. Index 5 starts exactly on the first feature, so its
// bar is empty and already heads for the second; index 9 reaches level 10, which still belongs to
// the second feature. The names become test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Features, FeatureSpans,
    ::testing::Values(Span{"TowardTheSecond", 6, 0.2f, 0.4f, "20%", "40%", false, "feature_ice"},
                      Span{"JustPastTheFirst", 5, 0.0f, 0.2f, "0%", "20%", false, "feature_ice"},
                      Span{"FirstReachedWithNoneBefore", 4, 0.8f, 1.0f, "80%", "100%", true, "feature_chain"},
                      Span{"SecondAtExactlyTheNewLevel", 9, 0.8f, 1.0f, "80%", "100%", true, "feature_ice"},
                      Span{"FromTheStart", 0, 0.0f, 0.2f, "0%", "20%", false, "feature_chain"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FeatureBar, PastTheLastFeatureTheEmojiShowsInstead) {
    // Winning index 10 leads to level 11, beyond the last feature at 10, so there is no next
    // feature to measure a span against.
    TestGame game({.levelFile = "single.json", .set = {{"level", "10"}}});
    SettingsScript::instance->features = {{"Chains", "feature_chain", "bar_white", "bar_green", 5},
                                          {"Ice", "feature_ice", "bar_white", "bar_green", 10}};
    game.Tap(0, 0);
    game.Settle();
    engine::GameObject* emoji = Named("img_featureEmoji");
    ASSERT_NE(emoji, nullptr);
    EXPECT_TRUE(emoji->activeInHierarchy());
    EXPECT_FALSE(Named("pan_feature")->activeSelf());
    auto state = nlohmann::json::parse(game.State());
    EXPECT_TRUE(state["feature"].is_null());
    EXPECT_NE(std::find(state["overlays"].begin(), state["overlays"].end(), "img_featureEmoji"),
              state["overlays"].end());
    // The continue button was never held back.
    game.Click("btn_continue");
}

struct Rounding {
    float value;
    const char* text;
};

class PercentTexts : public ::testing::TestWithParam<Rounding> {};

// 0.625 and 0.375 are exact in binary, so 62.5 and 37.5 are true ties: one goes down to 62, the
// other up to 38. Rounding halves up would give 63 for the first.
TEST_P(PercentTexts, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(FeatureManagerScript::PercentText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Bar, PercentTexts,
                         ::testing::Values(Rounding{0.625f, "62%"}, Rounding{0.375f, "38%"},
                                           Rounding{0.2f, "20%"}, Rounding{0, "0%"}, Rounding{1, "100%"},
                                           Rounding{0.005f, "0%"}, Rounding{0.994f, "99%"}));

TEST(FeatureBar, TheShippedFeaturesHaveTheirSprites) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "3"}}});
    // Asserted before the loop, which would pass without checking anything if the list were empty.
    ASSERT_EQ(SettingsScript::instance->features.size(), 6u);
    for (const FeatureData& f : SettingsScript::instance->features) {
        for (const std::string& sprite : {f.icon, f.white, f.green}) {
            EXPECT_TRUE(
                std::filesystem::exists(TestGame::SourceDir() / "assets" / "sprites" / (sprite + ".png")))
                << f.featureName << ": " << sprite;
        }
    }
}

// --- The first level's guide ---

engine::Vector3 FeetOnScreen(int x, int y) {
    for (ClickableObject* c : GameManager::GetBottomObjects()) {
        if (c->myCoor.x == x && c->myCoor.y == y)
            return engine::Camera::main()->WorldToScreenPoint(c->transform().position());
    }
    // A cell with no stickman gives a default vector instead of a failure, so a wrong cell shows
    // up only in the caller's position checks.
    return {};
}

// Gives the cell the guide points at, or JSON null when it points at none. Indexing a mutable JSON
// object also yields null for an absent key, so a missing "pointing" reads the same as an explicit
// null.
nlohmann::json Pointing(TestGame& game) {
    return nlohmann::json::parse(game.State())["pointing"];
}

TEST(GuidingHand, OnTheFirstLevelItPointsAtEachStickmanToTapInTurn) {
    TestGame game({.set = {{"level", "0"}}});
    game.Frames(2);
    EXPECT_EQ(Pointing(game), nlohmann::json({{"x", 0}, {"y", 0}}));
    auto* guide = Find<TutorialHand>();
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(guide->hand->activeInHierarchy());
    // Taken before the tap, while the stickman still stands in its cell; the loop compares the
    // hand with this fixed point.
    engine::Vector3 feet = FeetOnScreen(0, 0);
    // Between taps the hand lifts; when it taps, its fingertip is on the stickman's feet.
    bool touched = false;
    // The window must include at least one press, or touched stays false and the test fails.
    for (int i = 0; i < 90; ++i) {
        game.Frames(1);
        engine::Vector3 at = guide->hand->transform().position();
        if (guide->anim->GetBool("press")) {
            EXPECT_NEAR(at.x, feet.x, 0.01f);
            EXPECT_NEAR(at.y, feet.y, 0.01f);
            touched = true;
        } else {
            // Screen y grows upwards, so a lifted hand is never below the feet, give or take the
            // tolerance.
            EXPECT_GE(at.y, feet.y - 0.01f);
        }
    }
    EXPECT_TRUE(touched);
    game.Tap(0, 0);
    EXPECT_TRUE(Pointing(game).is_null()) << "the hand steps aside while the tapped stickman walks";
    game.Settle();
    EXPECT_EQ(Pointing(game), nlohmann::json({{"x", 1}, {"y", 0}}));
    game.Tap(1, 0);
    game.Settle();
    EXPECT_EQ(Pointing(game), nlohmann::json({{"x", 2}, {"y", 0}}));
    game.Tap(2, 0);
    game.Settle();
    EXPECT_TRUE(Pointing(game).is_null());
    EXPECT_FALSE(guide->guiding());
}

TEST(GuidingHand, ItPrefersAStickmanWhoseColourWaitsInFront) {
    TestGame game({.levelFile = "guide_colour.json", .set = {{"level", "0"}}});
    game.Frames(2);
    // A guide that simply began at cell 0 0, as on the shipped first level, would fail here.
    EXPECT_EQ(Pointing(game), nlohmann::json({{"x", 1}, {"y", 0}}));
}

TEST(GuidingHand, LaterLevelsHaveNone) {
    TestGame game({.set = {{"level", "1"}}});
    game.Frames(2);
    EXPECT_TRUE(Pointing(game).is_null());
    EXPECT_FALSE(Find<TutorialHand>()->guiding());
}

// --- The pointer hand ---

TEST(PointerHand, ItShowsOnlyWhileHeldAndSitsOnThePointer) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "3"}}});
    auto* hand = Find<HandScript>();
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->alwaysOnDisplay);
    EXPECT_FALSE(hand->parent->activeSelf());
    // Queued events are read by the next frame, so each one is followed by a step before the hand
    // is checked.
    engine::Input::QueuePointer(engine::PointerEvent::Type::Down, {100, 200});
    game.Frames(1);
    EXPECT_TRUE(hand->parent->activeSelf());
    EXPECT_TRUE(hand->anim->GetBool("press"));
    // Exact equality holds because without smoothing the hand is put right on the pointer.
    EXPECT_EQ(hand->parent->transform().position().x, 100);
    EXPECT_EQ(hand->parent->transform().position().y, 200);
    engine::Input::QueuePointer(engine::PointerEvent::Type::Move, {140, 260});
    game.Frames(1);
    EXPECT_EQ(hand->parent->transform().position().x, 140);
    EXPECT_EQ(hand->parent->transform().position().y, 260);
    engine::Input::QueuePointer(engine::PointerEvent::Type::Up, {140, 260});
    game.Frames(1);
    EXPECT_FALSE(hand->parent->activeSelf());
    EXPECT_FALSE(hand->anim->GetBool("press"));
}

TEST(PointerHand, SmoothlyItClosesInAtItsSpeed) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "3"}}});
    auto* hand = Find<HandScript>();
    hand->lerp = true;
    // Only Move events follow, with no press, so the hand would otherwise stay hidden.
    hand->alwaysOnDisplay = true;
    engine::Input::QueuePointer(engine::PointerEvent::Type::Move, {0, 0});
    game.Frames(1);
    // Puts the hand at the origin after the first frame, so the single smoothed step below has a
    // known start.
    hand->parent->transform().SetPosition({0, 0, 0});
    engine::Input::QueuePointer(engine::PointerEvent::Type::Move, {300, 400});
    game.Frames(1);
    // A fraction 4 x dt of the way, then at most 4 / 20 x dt further along the line.
    float dt = 1.0f / 60;
    // The pointer is 500 away, as (300, 400) is a 3-4-5 triangle. At 60 frames a second the step
    // is 500 * 4 / 60 = 33.333 plus 0.2 / 60 = 0.003, which puts the hand near (20.002, 26.669).
    // The small second part moves each axis by more than the 0.001 tolerance, so leaving it out
    // fails the test.
    float moved = 500 * 4 * dt + 4.0f / 20 * dt;
    engine::Vector3 at = hand->parent->transform().position();
    EXPECT_NEAR(at.x, 300 * moved / 500, 1e-3);
    EXPECT_NEAR(at.y, 400 * moved / 500, 1e-3);
    EXPECT_TRUE(hand->parent->activeSelf());
}

}  // namespace
