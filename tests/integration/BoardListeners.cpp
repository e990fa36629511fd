// The board's listeners belong to its scene: a level played again after a retry is heard, felt and
// reported once, by the listeners of the new scene alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/PanelManager.h"
#include "tests/support/TestGame.h"

using nlohmann::json;
using StandardAssets::PanelManager;
using StandardAssets::PanelType;

namespace {

long Count(const json& list, const std::string& value) {
    return std::count(list.begin(), list.end(), value);
}

long Started(const json& events) {
    return std::count_if(events.begin(), events.end(),
                         [](const json& e) { return e.value("event", "") == "game_started"; });
}

TEST(BoardListeners, ARetriedLevelIsHeardAndReportedOnce) {
    TestGame game({.levelFile = "iced_front.json", .set = {{"level", "3"}}});
    game.Tap(0, 0);
    game.Settle();
    ASSERT_TRUE(PanelManager::manager->Shown(PanelType::lose));
    game.State();  // what the first scene asked of the device is taken here
    game.Click("btn_retry");
    game.Settle();
    const json retried = json::parse(game.State());
    EXPECT_EQ(Started(retried["events"]), 1) << retried["events"];

    game.Tap(0, 0);
    game.Frames(1);
    const json tapped = json::parse(game.State());
    EXPECT_EQ(Count(tapped["sounds"], "tap"), 1) << tapped["sounds"];
    EXPECT_EQ(Count(tapped["haptics"], "LightImpact"), 1) << tapped["haptics"];
}

}  // namespace
