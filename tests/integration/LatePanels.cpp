// The panels built the first time they are opened (developer panel, settings, level map): each
// takes the place among the interface's children it has when the scene is built at once,
// whatever order they are opened in, and its buttons answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/LevelMapPanel.h"
#include "framework/PanelManager.h"
#include "framework/PreferencesPanel.h"
#include "tests/support/TestGame.h"

namespace {

using StandardAssets::PanelManager;

enum class Late { dev, settings, map };
const char* const kNames[] = {"pan_devPanel", "pan_settings", "pan_levelMap"};

// Opens one the way a player does (the developer panel by its manager call, as its button is
// only in development builds) and goes back to the board.
void OpenAndClose(TestGame& game, Late which) {
    switch (which) {
        case Late::dev:
            PanelManager::manager->DevPanel();
            ASSERT_NE(engine::GameObject::Find("pan_devPanel"), nullptr);
            PanelManager::manager->MenuPanel();
            PanelManager::manager->GamePanel();
            break;
        case Late::settings:
            game.Click("btn_settings");
            game.Click("btn_resume");
            break;
        case Late::map:
            game.Click("btn_levels");
            game.Click("btn_closeMap");
            break;
    }
    game.Run(0.5f);
}

std::vector<std::string> Children(const engine::Transform& parent) {
    std::vector<std::string> names;
    for (engine::Transform* child : parent.children()) names.push_back(child->gameObject().name());
    return names;
}

std::vector<std::string> AfterOpening(const std::array<Late, 3>& order, std::vector<std::string>* atBoot) {
    TestGame game({.developmentBuild = true});
    engine::Transform& ui = *engine::GameObject::Find("pan_game")->transform().parent();
    if (atBoot != nullptr)
        *atBoot = Children(ui);
    for (Late which : order) OpenAndClose(game, which);
    return Children(ui);
}

class LatePanels : public ::testing::TestWithParam<std::array<Late, 3>> {};

TEST_P(LatePanels, TakeTheirPlaceWhateverTheOrderTheyAreOpenedIn) {
    std::vector<std::string> atBoot;
    std::vector<std::string> shown = AfterOpening(GetParam(), &atBoot);
    for (const char* name : kNames)
        EXPECT_EQ(std::count(atBoot.begin(), atBoot.end(), name), 0) << name << " built before it was opened";
    // Side by side in scene order, the other children where they were.
    auto first = std::find(shown.begin(), shown.end(), kNames[0]);
    ASSERT_LE(first + 3, shown.end());
    EXPECT_EQ(std::vector<std::string>(first, first + 3),
              std::vector<std::string>(std::begin(kNames), std::end(kNames)));
    std::vector<std::string> others = shown;
    others.erase(others.begin() + (first - shown.begin()), others.begin() + (first - shown.begin()) + 3);
    EXPECT_EQ(others, atBoot);
    EXPECT_EQ(shown, AfterOpening({Late::dev, Late::settings, Late::map}, nullptr));
}

INSTANTIATE_TEST_SUITE_P(Orders, LatePanels,
                         ::testing::Values(std::array{Late::dev, Late::settings, Late::map},
                                           std::array{Late::map, Late::settings, Late::dev},
                                           std::array{Late::settings, Late::dev, Late::map},
                                           std::array{Late::map, Late::dev, Late::settings}));

}  // namespace
