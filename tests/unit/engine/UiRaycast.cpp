// UI hit-testing order and filters: later siblings and higher-sorted canvases on top, skipped
// non-targets, blocking groups, inactive and collapsed elements, and world-space canvases hit
// through the camera.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiLayer.h"
#include "tests/unit/engine/MathExpect.h"
#include "tests/unit/engine/UiTestSupport.h"

using namespace engine;
using engine::math_test::VectorNear;
using Layout = UiBuilder::Layout;

namespace {

// Casts screen points at the UI and checks which graphics are hit and in what order, topmost
// first. HitNames reduces a raycast to object names, and Square stacks images on the canvas centre
// so that only order or filters decide the result. The first fixture works on overlay canvases.
// The second puts a canvas in front of a camera and gets its pointer pixels by projecting world
// points, so a hit has to lead back to the point it started from.
constexpr Vector2 kCentre{360, 640};

std::vector<std::string> HitNames(Vector2 at) {
    std::vector<std::string> names;
    for (const UiRaycastResult& hit : EventSystem::RaycastAll(at)) names.push_back(hit.gameObject->name());
    return names;
}

// With the default position and size, each square covers 50 pixels either side of its parent's
// centre, so repeated calls overlap at kCentre.
Image* Square(const char* name, Transform* parent, Vector2 position = {0, 0}, float size = 100) {
    return UiBuilder::CreateImage(name, parent, Layout::At({0.5f, 0.5f}, position, {size, size}));
}

class UiHitOrder : public ui_test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = UiBuilder::CreateCanvas("Canvas");
    }
    Canvas* canvas = nullptr;
};

TEST_F(UiHitOrder, LaterSiblingsAndChildrenAreOnTop) {
    Image* back = Square("Back", &canvas->transform());
    Square("BackChild", &back->transform());
    Square("Front", &canvas->transform());
    // A child lies above its parent, but a later sibling lies above the whole earlier subtree.
    EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"Front", "BackChild", "Back"}));

    // Back takes its child along, so both now come before Front.
    back->transform().SetAsLastSibling();
    EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"BackChild", "Back", "Front"}));
}

TEST_F(UiHitOrder, HigherSortingOrderIsOnTopThenLaterCanvas) {
    // This canvas was created first, so only its sorting order can put it on top. The other two
    // share order 0 and fall back on creation order.
    canvas->sortingOrder = 5;
    Square("High", &canvas->transform());
    Canvas* low = UiBuilder::CreateCanvas("Low", Canvas::RenderMode::ScreenSpaceOverlay, 0);
    Square("Low", &low->transform());
    Canvas* lowLater = UiBuilder::CreateCanvas("LowLater", Canvas::RenderMode::ScreenSpaceOverlay, 0);
    Square("LowLater", &lowLater->transform());
    EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"High", "LowLater", "Low"}));
}

TEST_F(UiHitOrder, SkipsWhatCannotTakeThePointer) {
    // Added first and larger than the rest, so it is at the bottom: any later square that wrongly
    // took the pointer would be listed before it.
    Square("Target", &canvas->transform(), {0, 0}, 300);
    Square("NotATarget", &canvas->transform())->raycastTarget = false;
    Square("Disabled", &canvas->transform())->SetEnabled(false);
    Square("Inactive", &canvas->transform())->gameObject().SetActive(false);
    // Zero scale in x and y leaves the rect without area, though the object stays active and
    // enabled.
    Square("Collapsed", &canvas->transform())->transform().SetLocalScale({0, 0, 1});
    Image* transparent = Square("Transparent", &canvas->transform());
    transparent->color = Color::clear();  // still blocks: no alpha test

    RectTransform* group = UiBuilder::CreatePanel("Group", &canvas->transform());
    group->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    // The inner call builds GroupImage and the outer one puts a child on it, so the group's
    // setting has to reach graphics at both depths.
    Square("InNonBlockingGroup", &Square("GroupImage", &group->transform())->transform());

    EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"Transparent", "Target"}));
}

TEST_F(UiHitOrder, DisabledOrInactiveCanvasIsNotHit) {
    Square("Square", &canvas->transform());
    canvas->SetEnabled(false);
    EXPECT_TRUE(HitNames(kCentre).empty());
    canvas->SetEnabled(true);
    canvas->gameObject().SetActive(false);
    EXPECT_TRUE(HitNames(kCentre).empty());
    canvas->gameObject().SetActive(true);
    EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"Square"}));
}

TEST_F(UiHitOrder, RectEdgesAndResultFields) {
    Image* square = Square("Square", &canvas->transform(), {100, 0});  // x 410..510, y 590..690
    // The lower-left corner itself counts as inside; the next three points lie a tenth of a pixel
    // beyond the left, right and top edges.
    EXPECT_EQ(HitNames({410, 590}).size(), 1u);
    EXPECT_TRUE(HitNames({409.9f, 640}).empty());
    EXPECT_TRUE(HitNames({510.1f, 640}).empty());
    EXPECT_TRUE(HitNames({460, 690.1f}).empty());

    std::vector<UiRaycastResult> hits = EventSystem::RaycastAll({460, 640});
    // Stops the test here if the count is wrong, since the lines below index the first hit.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].graphic, square);
    EXPECT_EQ(hits[0].canvas, canvas);
    EXPECT_EQ(hits[0].gameObject->layer(), kUiLayer);
}

class UiWorldSpaceHit : public ui_test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        // Ten units in front of the canvas plane at z 0, the distance that the projected size in
        // ScreenRectIsTheProjectedRect is worked out from.
        eye->transform().SetPosition({0, 0, -10});
        camera = eye->AddComponent<Camera>();

        // A 4 x 4 world-unit canvas facing the camera, with a unit square placed by world position.
        world = UiBuilder::CreateCanvas("WorldCanvas", Canvas::RenderMode::WorldSpace);
        world->gameObject().GetComponent<RectTransform>()->SetSizeDelta({4, 4});
        cell = UiBuilder::CreateImage("Cell", &world->transform(), Layout::At({0.5f, 0.5f}, {0, 0}, {1, 1}));
        // Moved in world units after being laid out at the centre, so the cell spans 0.5 to 1.5 in
        // both x and y.
        cell->transform().SetPosition({1, 1, 0});
    }
    Vector2 PixelOf(Vector3 worldPoint) const { return ToVector2(camera->WorldToScreenPoint(worldPoint)); }

    Camera* camera = nullptr;
    Canvas* world = nullptr;
    Image* cell = nullptr;
};

TEST_F(UiWorldSpaceHit, HitsThroughTheCameraRay) {
    // Off the cell's centre on purpose, so that a result reporting the centre instead of the hit
    // point would fail.
    Vector2 pixel = PixelOf({1.2f, 0.9f, 0});
    std::vector<UiRaycastResult> hits = EventSystem::RaycastAll(pixel);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].graphic, cell);
    EXPECT_TRUE(VectorNear(hits[0].worldPosition, {1.2f, 0.9f, 0}, 1e-3f));
    Ray ray = camera->ScreenPointToRay(pixel);
    // Distance is measured from the origin of the camera's ray for this pixel.
    EXPECT_NEAR(hits[0].distance, Vector3::Distance(ray.origin, {1.2f, 0.9f, 0}), 1e-3f);
    EXPECT_TRUE(cell->ContainsScreenPoint(pixel));

    // x 1.6 is past the cell's edge at 1.5 but still on the canvas, which reaches to 2: the bare
    // canvas gives no hit.
    EXPECT_TRUE(HitNames(PixelOf({1.6f, 1, 0})).empty());
    EXPECT_TRUE(VectorNear(cell->transform().position(), {1, 1, 0}, 1e-5f)) << "the layout left it in place";
}

TEST_F(UiWorldSpaceHit, ScreenRectIsTheProjectedRect) {
    // 1280 px over a 60 degree field at 10 units: 640 / tan(30 deg) / 10 pixels per unit.
    float pixelsPerUnit = 640.0f / std::tan(30.0f * Mathf::Deg2Rad) / 10.0f;
    // The cell is one unit wide and faces the camera, so it projects to a square about 110.9
    // pixels wide around its projected centre.
    Rect r = cell->screenRect();
    Vector2 centre = PixelOf({1, 1, 0});
    EXPECT_TRUE(ui_test::RectNear(
        r, {centre.x - pixelsPerUnit / 2, centre.y - pixelsPerUnit / 2, pixelsPerUnit, pixelsPerUnit},
        1e-2f));
}

TEST_F(UiWorldSpaceHit, OverlaysComeFirstAndCanvasesBehindTheCameraAreMissed) {
    Vector2 pixel = PixelOf({1, 1, 0});
    Canvas* overlay = UiBuilder::CreateCanvas("Overlay");
    UiBuilder::CreateImage("Overlay", &overlay->transform(), Layout::Stretch());
    // The overlay covers the whole screen, so it is hit at this pixel too and comes before the
    // world-space cell.
    EXPECT_EQ(HitNames(pixel), (std::vector<std::string>{"Overlay", "Cell"}));

    // Switched off first, as it would otherwise still be hit and hide the result for the world
    // canvas.
    overlay->gameObject().SetActive(false);
    // The camera is at z -10 and looks towards positive z, so z -20 puts the canvas and its cell
    // behind it. The pixel was computed before the move.
    world->transform().SetPosition({0, 0, -20});
    EXPECT_TRUE(HitNames(pixel).empty());
}

}  // namespace
