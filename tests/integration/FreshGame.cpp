// A game booted after another in the same process (as the tests and the driver's sessions do)
// sees none of the first game's managers through their static accessors.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "board/BorderManager.h"
#include "board/CoinScript.h"
#include "board/DifficultyManager.h"
#include "board/FeedbackScript.h"
#include "board/GameManager.h"
#include "board/LevelSpawnManager.h"
#include "board/SettingsScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/ConnectionChecker.h"
#include "framework/EventScript.h"
#include "framework/FadeScript.h"
#include "framework/Initialize.h"
#include "framework/PanelManager.h"
#include "framework/PreferencesPanel.h"
#include "framework/SA.h"
#include "presentation/CoinMover.h"
#include "presentation/SoundManager.h"
#include "presentation/TutorialManager.h"
#include "tests/support/TestGame.h"

namespace {

using namespace StandardAssets;

// Boots two games in turn within one process and checks each manager's static accessor: set while
// the first game runs, null once it has ended, then pointing into the second game's world. A table
// of accessors feeds one parameterized test, and each row carries a getter and, for a panel built
// late, the step that opens it. The order is essential: the null check belongs after the first
// game is destroyed and before the second one boots.
struct Accessor {
    const char* name;
    // A function and not a stored pointer, because the accessor must be read afresh at each stage
    // of the test.
    std::function<engine::Component*()> get;
    // For a manager that lives on a panel built when first shown: shows it.
    std::function<void(TestGame&)> show = nullptr;
};

void OpenSettings(TestGame& game) {
    game.Click("btn_settings");
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Accessor
// for failures to show the name.
void PrintTo(const Accessor& accessor, std::ostream* out) {
    *out << accessor.name;
}

/// Every manager's static accessor that a booted game sets (the feature bar's wakes only when
/// it is first shown; the settings panel's once the panel is opened).
const Accessor kSceneAccessors[] = {
    {"GameManager::instance", [] { return GameManager::instance.get(); }},
    {"LevelSpawnManager::scr", [] { return LevelSpawnManager::scr.get(); }},
    {"SettingsScript::instance", [] { return SettingsScript::instance.get(); }},
    {"SoundManager::scr", [] { return SoundManager::scr.get(); }},
    {"TutorialManager::instance", [] { return TutorialManager::instance.get(); }},
    {"PanelManager::manager", [] { return PanelManager::manager.get(); }},
    {"PreferencesPanel::instance", [] { return PreferencesPanel::instance.get(); }, OpenSettings},
    {"CoinMover::instance", [] { return CoinMover::instance.get(); }},
    {"CoinScript::instance", [] { return CoinScript::instance.get(); }},
    {"BorderManager::instance", [] { return BorderManager::instance.get(); }},
    {"FeedbackScript::Instance", [] { return FeedbackScript::Instance.get(); }},
    {"DifficultyManager::instance", [] { return DifficultyManager::instance.get(); }},
    {"ConnectionChecker::instance", [] { return ConnectionChecker::instance.get(); }},
    {"FadeScript::fadeScript", [] { return FadeScript::fadeScript.get(); }},
    {"EventScript::eventScript", [] { return EventScript::eventScript.get(); }},
    {"SA::instance", [] { return SA::instance.get(); }},
    {"SA::Init", [] { return static_cast<engine::Component*>(SA::Init.get()); }},
};

// Looks for the owning object's address in the current world's list. The component must be
// non-null and alive, since its owner is read through it.
bool InWorld(const engine::Component* component) {
    const auto& objects = engine::World::Get().objects();
    return std::find(objects.begin(), objects.end(), &component->gameObject()) != objects.end();
}

class FreshGame : public ::testing::TestWithParam<Accessor> {};

TEST_P(FreshGame, SeesNoManagerOfTheGameBefore) {
    const Accessor& accessor = GetParam();
    {
        // The inner block ends this game's life before the null check that follows it.
        TestGame first;
        if (accessor.show)
            accessor.show(first);
        // Without this, an accessor that no game ever sets would pass the null check below.
        ASSERT_NE(accessor.get(), nullptr) << accessor.name << " is set by a booted game";
    }
    EXPECT_EQ(accessor.get(), nullptr) << accessor.name << " still points into the ended game";
    TestGame second;
    if (accessor.show)
        accessor.show(second);
    // Read again after the second boot and after any panel is opened, as a late manager sets its
    // accessor only then.
    engine::Component* now = accessor.get();
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(InWorld(now)) << accessor.name << " points at a component of the running game";
}

INSTANTIATE_TEST_SUITE_P(Accessors, FreshGame, ::testing::ValuesIn(kSceneAccessors),
                         [](const ::testing::TestParamInfo<Accessor>& info) {
                             // Test names may not contain colons, so "SA::Init" becomes
                             // "SA__Init".
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ':', '_');
                             return name;
                         });

}  // namespace
