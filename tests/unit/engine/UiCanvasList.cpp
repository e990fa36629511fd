// The list of enabled canvases: kept in the order they were enabled, through disabling,
// re-enabling and destruction, without duplicates.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// Checks the order of the canvas list that UiSystem keeps, and which of its canvases a pass over
// live roots visits. Canvases come from UiBuilder, are switched off, on or destroyed, and the
// resulting list is compared element by element, so order counts as much as membership. The world
// is one shared object, so it is reset on both sides of a test.
class UiCanvasList : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
};

TEST_F(UiCanvasList, FollowsEnablingAndDestruction) {
    Canvas* a = UiBuilder::CreateCanvas("A");
    Canvas* b = UiBuilder::CreateCanvas("B");
    Canvas* c = UiBuilder::CreateCanvas("C");
    EXPECT_EQ(UiSystem::Get().canvases(), (std::vector<Canvas*>{a, b, c}));

    b->SetEnabled(false);
    EXPECT_EQ(UiSystem::Get().canvases(), (std::vector<Canvas*>{a, c}));
    b->SetEnabled(true);
    UiSystem::Get().Register(*b);  // a second registration changes nothing
    EXPECT_EQ(UiSystem::Get().canvases(), (std::vector<Canvas*>{a, c, b}));

    // Coming back by either route puts a canvas last: without a the list is {c, b}, toggling c
    // gives {b, c}, and activating a's object appends a.
    a->gameObject().SetActive(false);
    c->SetEnabled(false);
    c->SetEnabled(true);
    a->gameObject().SetActive(true);
    EXPECT_EQ(UiSystem::Get().canvases(), (std::vector<Canvas*>{b, c, a}));

    Destroy(&b->gameObject());
    World::Get().Step(1.0f / 60);
    EXPECT_EQ(UiSystem::Get().canvases(), (std::vector<Canvas*>{c, a}));
}

TEST_F(UiCanvasList, ThousandsOfCanvasesComeAndGoInOrder) {
    std::vector<Canvas*> made;
    for (int i = 0; i < 5000; ++i)
        made.push_back(UiBuilder::CreateCanvas("Piece", Canvas::RenderMode::WorldSpace));
    // Takes 2500 entries out from all along the list; the survivors must close up without changing
    // order.
    for (std::size_t i = 0; i < made.size(); i += 2) made[i]->SetEnabled(false);
    std::vector<Canvas*> odd;
    for (std::size_t i = 1; i < made.size(); i += 2) odd.push_back(made[i]);
    EXPECT_EQ(UiSystem::Get().canvases(), odd);
}

TEST_F(UiCanvasList, OnlyLiveRootsAreVisited) {
    Canvas* kept = UiBuilder::CreateCanvas("Kept");
    UiBuilder::CreateCanvas("Nested", Canvas::RenderMode::ScreenSpaceOverlay, 0, &kept->transform());
    Canvas* disabled = UiBuilder::CreateCanvas("Disabled");
    Canvas* inactive = UiBuilder::CreateCanvas("Inactive");
    Canvas* dying = UiBuilder::CreateCanvas("Dying");
    Canvas* world = UiBuilder::CreateCanvas("World", Canvas::RenderMode::WorldSpace);
    disabled->SetEnabled(false);
    inactive->gameObject().SetActive(false);
    Destroy(dying);

    std::vector<Canvas*> visited;
    // One enabled meanwhile waits for the next pass.
    UiSystem::Get().ForEachLiveRoot([&](Canvas& canvas) {
        visited.push_back(&canvas);
        // Switching it on in mid-pass must not extend that pass. It joins the end of the list,
        // hence its place after world in the second pass.
        disabled->SetEnabled(true);
    });
    EXPECT_EQ(visited, (std::vector<Canvas*>{kept, world}));
    visited.clear();
    UiSystem::Get().ForEachLiveRoot([&](Canvas& canvas) { visited.push_back(&canvas); });
    EXPECT_EQ(visited, (std::vector<Canvas*>{kept, world, disabled}));
}

}  // namespace
