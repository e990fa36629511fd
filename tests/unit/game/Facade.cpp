// The facade: ending a game once, forced ends, the result panel on real time, haptics through
// their gate, and its small utilities.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "board/GameManager.h"
#include "data/SaveFile.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/SA.h"
#include "tests/support/TestGame.h"

using StandardAssets::SA;

namespace {

// Copies the names in the state's "panels" array into plain strings, so the checks do not depend
// on the parsed document, which ends with this call.
std::vector<std::string> Panels(TestGame& game) {
    std::vector<std::string> out;
    nlohmann::json state = nlohmann::json::parse(game.State());
    for (const auto& p : state["panels"]) out.push_back(p);
    return out;
}

bool Has(const std::vector<std::string>& list, const std::string& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

TEST(EndGame, SecondEndIsIgnoredAndAForcedEndStillCounts) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "3"}}});
    // A win moves the saved level from 3 to 4 and brings 5 coins.
    SA::EndGame(true, 0, false, true);
    EXPECT_EQ(SA::SaveData.level, 4);
    EXPECT_EQ(SA::SaveData.coins, 5);
    EXPECT_TRUE(Has(Panels(game), "win"));
    // Neither forced nor first, so the level has to stay at 4 instead of advancing twice.
    SA::EndGame(true, 0, false, true);
    EXPECT_EQ(SA::SaveData.level, 4);
    // The third argument forces the end through although the game is already over: level 4 becomes
    // 5 and the coins go from 5 to 10.
    SA::EndGame(true, 0, true, true);
    EXPECT_EQ(SA::SaveData.level, 5);
    EXPECT_EQ(SA::SaveData.coins, 10);
    // The win was saved.
    auto saved = StandardAssets::SaveFile::LoadSaveData(game.dataDir() / "save.data", true);
    EXPECT_EQ(saved.data.level, 5);
}

TEST(EndGame, ResultPanelFollowsOnRealTimeWhileTheGameIsPaused) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "3"}}});
    // With the game clock stopped, only a delay counted on real time can run out.
    engine::Time::SetTimeScale(0);
    SA::EndGame(false, 0.5f, false, true);
    // 0.45 s is just short of the 0.5 s delay; the next 0.1 s carries it past, to 0.55 s.
    game.Run(0.45f);
    EXPECT_FALSE(Has(Panels(game), "lose"));
    game.Run(0.1f);
    EXPECT_TRUE(Has(Panels(game), "lose"));
    // The scale is set through a static call, so it is put back for the tests that follow.
    engine::Time::SetTimeScale(1);
}

TEST(EndGame, WithoutPanelItStillNotifiesAndSaves) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "3"}}});
    game.Do("state");
    SA::EndGame(true, 0, false, false);
    auto state = nlohmann::json::parse(game.State());
    EXPECT_EQ(state["result"], "win");
    EXPECT_FALSE(Has(Panels(game), "win"));
    bool finished = false;
    // Searches the whole list, since other events may stand beside the one wanted.
    for (const auto& e : state["events"]) finished = finished || e["event"] == "game_finished";
    EXPECT_TRUE(finished);
}

TEST(Haptics, AtMostOneEffectPerTenthOfASecond) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "3"}}});
    game.Run(0.2f);
    auto* backend = engine::HeadlessBackend::Active();
    // Drops the effects recorded so far, so the list taken later holds only those played here.
    backend->TakeHaptics();
    SA::PlayHaptic(SA::HapticTypes::HeavyImpact);
    game.Run(0.05f);
    SA::PlayHaptic(SA::HapticTypes::LightImpact);  // dropped: the gate is closed
    // 0.05 s and 0.06 s make 0.11 s since the first effect, so the gate is open again.
    game.Run(0.06f);
    SA::PlayHaptic(SA::HapticTypes::QuickImpact);
    auto played = backend->TakeHaptics();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].request.label, "HeavyImpact");
    EXPECT_EQ(played[1].request.label, "QuickImpact");
    // Long enough to reopen the gate, so finding it closed below can only be the work of None.
    game.Run(0.2f);
    SA::PlayHaptic(SA::HapticTypes::None);  // plays nothing but closes the gate
    EXPECT_FALSE(GameManager::canPlayHaptic);
    EXPECT_TRUE(backend->TakeHaptics().empty());
}

TEST(FacadeUtilities, HierarchyPaths) {
    engine::World::Reset();
    engine::GameObject* menu = engine::GameObject::Create("Menu");
    engine::GameObject* panel = engine::GameObject::Create("Panel", &menu->transform());
    engine::GameObject* button = engine::GameObject::Create("Button", &panel->transform());
    EXPECT_EQ(SA::GetHierachyPath(*button), "Menu/Panel/Button");
    EXPECT_EQ(SA::GetHierachyPath(*menu), "Menu");
    // Clears the three objects out of the shared world before another test uses it.
    engine::World::Reset();
}

}  // namespace
