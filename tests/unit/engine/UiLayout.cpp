// Canvas scale factors and anchor layout under a screen-space canvas: stretch and corner anchors,
// pivots, nesting, screen changes, and elements moved by position keeping their place.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiLayer.h"
#include "tests/unit/engine/MathExpect.h"
#include "tests/unit/engine/UiTestSupport.h"

using namespace engine;
using engine::math_test::VectorNear;
using engine::ui_test::RectNear;
using Layout = UiBuilder::Layout;

namespace {

// Checks how a canvas turns screen size into a scale factor, and how rectangles anchored under it
// land in screen pixels and stay consistent when something changes. The table-driven suites cover
// scale modes and single layouts; the fixture tests then change the screen, a parent, a position
// or a parent link and compare rectangles again. Expected values follow one path: anchor point of
// the parent plus anchored position in canvas units, times the scale factor. Pixels count from the
// lower left corner with y upwards.
struct ScaleCase {
    const char* name;
    int width, height;
    CanvasScaler::ScaleMode mode;
    float match;
    float expected;
};

class CanvasScaleFactor : public ::testing::TestWithParam<ScaleCase> {
protected:
    void SetUp() override { World::Reset(); }
    // The screen size is global and is not part of the world reset in SetUp, so it is put back
    // here for the tests that follow.
    void TearDown() override { Screen::SetSize(540, 960); }
};

TEST_P(CanvasScaleFactor, BlendsWidthAndHeightRatiosInLogSpace) {
    const ScaleCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    Canvas* canvas = UiBuilder::CreateCanvas("Canvas");
    auto* scaler = canvas->gameObject().GetComponent<CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    scaler->uiScaleMode = c.mode;
    // Set in every case on purpose: the screen-size cases expect 1.5, 2.133, 1.6 or 1.848, so a
    // scaler that read this 2 in the wrong mode would fail.
    scaler->scaleFactor = 2;  // read only in constant pixel size mode
    scaler->matchWidthOrHeight = c.match;

    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f);
    // The root size is the screen measured in canvas units. On the 1536 x 2048 tablet with width
    // matched, the factor 2.1333 gives 720 x 960; with height matched, 1.6 gives 960 x 1280.
    Vector2 size = canvas->rootSize();
    EXPECT_NEAR(size.x, c.width / c.expected, 1e-2f);
    EXPECT_NEAR(size.y, c.height / c.expected, 1e-2f);
}

// The phone has the same ratio both ways, 1080 / 720 = 1920 / 1280 = 1.5, so its match value must
// not matter. The tablet's ratios differ, 2.1333 and 1.6; halfway gives the square root of their
// product, 1.8475, where a plain average would give 1.8667.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasScaleFactor,
    ::testing::Values(
        ScaleCase{"Phone1080MatchWidth", 1080, 1920, CanvasScaler::ScaleMode::ScaleWithScreenSize, 0, 1.5f},
        ScaleCase{"Phone1080MatchHeight", 1080, 1920, CanvasScaler::ScaleMode::ScaleWithScreenSize, 1, 1.5f},
        ScaleCase{"TabletMatchWidth", 1536, 2048, CanvasScaler::ScaleMode::ScaleWithScreenSize, 0,
                  1536.0f / 720},
        ScaleCase{"TabletMatchHeight", 1536, 2048, CanvasScaler::ScaleMode::ScaleWithScreenSize, 1, 1.6f},
        // The geometric mean of the two ratios, not their average.
        ScaleCase{"TabletHalfway", 1536, 2048, CanvasScaler::ScaleMode::ScaleWithScreenSize, 0.5f,
                  1.8475209f},
        ScaleCase{"ConstantPixelSize", 1536, 2048, CanvasScaler::ScaleMode::ConstantPixelSize, 0, 2.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// One element's layout in canvas units with its expected result in pixels. The rect is given as x,
// y, width, height from its lower left corner; the pivot point is separate because it depends on
// the layout's pivot as well as on the rect.
struct LayoutCase {
    const char* name;
    Layout layout;
    Rect expectedPixels;
    Vector2 expectedPivotPixels;
};

// Screen 1080 x 1920 with the builder's canvas: 720 x 1280 canvas units at 1.5 pixels each.
class RectLayout : public ::testing::TestWithParam<LayoutCase> {
protected:
    void SetUp() override {
        World::Reset();
        Screen::SetSize(1080, 1920);
        canvas = UiBuilder::CreateCanvas("Canvas");
    }
    void TearDown() override { Screen::SetSize(540, 960); }
    Canvas* canvas = nullptr;
};

TEST_P(RectLayout, PlacesElementsInScreenPixels) {
    const LayoutCase& c = GetParam();
    RectTransform* rt = UiBuilder::CreatePanel("Element", &canvas->transform(), c.layout);
    // A child filling its parent has the same rect, whatever the parent's pivot.
    RectTransform* child = UiBuilder::CreatePanel("Child", &rt->transform());
    // No frame is stepped in this test, so the canvases are brought up to date by hand before any
    // screen rectangle is read.
    Canvas::ForceUpdateCanvases();

    EXPECT_TRUE(RectNear(rt->screenRect(), c.expectedPixels));
    EXPECT_TRUE(RectNear(child->screenRect(), c.expectedPixels));
    // The transform sits at the pivot, not at the rect's corner or centre. That is why two layouts
    // with equal rects but different pivots would differ here.
    EXPECT_TRUE(VectorNear(rt->transform().position(), ToVector3(c.expectedPivotPixels), 1e-3f));
    EXPECT_TRUE(VectorNear(ToVector3(rt->anchoredPosition()), ToVector3(c.layout.anchoredPosition), 1e-4f));
    EXPECT_EQ(rt->gameObject().layer(), kUiLayer);
}

// TopLeftCorner: the anchor is (0, 1280) units, plus (20, -40) gives the pivot at (20, 1240), or
// (30, 1860) pixels. The size is 150 x 75 pixels and hangs below the pivot, so the bottom is 1860
// - 75 = 1785. StretchWithMargins: the corners are (10, 20) and (690, 1240) units, so 680 x 1220
// units become 1020 x 1830 pixels.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayout,
    ::testing::Values(LayoutCase{"StretchFull", Layout::Stretch(), {0, 0, 1080, 1920}, {540, 960}},
                      LayoutCase{"StretchWithMargins",
                                 Layout::Stretch({10, 20}, {-30, -40}),
                                 {15, 30, 1020, 1830},
                                 {525, 945}},
                      LayoutCase{"TopLeftCorner",
                                 Layout::At({0, 1}, {20, -40}, {100, 50}, {0, 1}),
                                 {30, 1785, 150, 75},
                                 {30, 1860}},
                      LayoutCase{"BottomRightCorner",
                                 Layout::At({1, 0}, {-10, 10}, {200, 100}, {1, 0}),
                                 {765, 15, 300, 150},
                                 {1065, 15}},
                      LayoutCase{"CentreWithLowerLeftPivot",
                                 Layout::At({0.5f, 0.5f}, {0, 0}, {100, 100}, {0, 0}),
                                 {540, 960, 150, 150},
                                 {540, 960}},
                      LayoutCase{"TopBarStretchedAcross",
                                 Layout{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}},
                                 {0, 1620, 1080, 300},
                                 {540, 1920}}),
    [](const auto& info) { return std::string(info.param.name); });

class RectFollowsParent : public ui_test::UiFixture {
protected:
    void SetUp() override {
        Reset(1080, 1920);
        canvas = UiBuilder::CreateCanvas("Canvas");
    }
    Canvas* canvas = nullptr;
};

TEST_F(RectFollowsParent, ScreenChangeKeepsAnchoredPositions) {
    RectTransform* corner = UiBuilder::CreatePanel("Corner", &canvas->transform(),
                                                   Layout::At({0, 1}, {20, -40}, {100, 50}, {0, 1}));
    Step();
    EXPECT_TRUE(RectNear(corner->screenRect(), {30, 1785, 150, 75}));

    // A taller phone: still 1.5 px per unit (width matched), but the canvas is 1600 units high.
    Screen::SetSize(1080, 2400);
    Step();
    // The top edge is now (1600 - 40) x 1.5 = 2340 pixels, and the bottom 75 lower. Only the pixel
    // position moves; the anchored position checked next is the stored value and must not drift.
    EXPECT_TRUE(RectNear(corner->screenRect(), {30, 2265, 150, 75}));
    EXPECT_TRUE(VectorNear(ToVector3(corner->anchoredPosition()), {20, -40, 0}, 1e-4f));
}

TEST_F(RectFollowsParent, ParentResizeMovesAnchoredChildren) {
    RectTransform* parent = UiBuilder::CreatePanel("Parent", &canvas->transform(),
                                                   Layout::At({0, 0}, {0, 0}, {200, 100}, {0, 0}));
    RectTransform* topRight = UiBuilder::CreatePanel("TopRight", &parent->transform(),
                                                     Layout::At({1, 1}, {-5, -5}, {10, 10}, {1, 1}));
    // Local positions are measured from the parent's pivot, here its lower left corner: (200, 100)
    // - (5, 5) = (195, 95). The test never steps a frame, so resizing the parent has to move its
    // children within the setter call itself.
    EXPECT_TRUE(VectorNear(topRight->transform().localPosition(), {195, 95, 0}, 1e-4f));

    parent->SetSizeDelta({400, 300});
    EXPECT_TRUE(VectorNear(topRight->transform().localPosition(), {395, 295, 0}, 1e-4f));
    // Changes one axis only: the child's x becomes 250 - 5 = 245, while y keeps the 295 that came
    // from the height of 300.
    parent->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 250);
    EXPECT_NEAR(parent->rect().width, 250, 1e-4f);
    EXPECT_TRUE(VectorNear(topRight->transform().localPosition(), {245, 295, 0}, 1e-4f));
}

TEST_F(RectFollowsParent, ElementMovedByPositionStaysWhereItWasPut) {
    RectTransform* coin =
        UiBuilder::CreatePanel("Coin", &canvas->transform(), Layout::At({0.5f, 1}, {0, -100}, {40, 40}));
    Step();
    // Writes the transform directly, bypassing the anchored position. The next step must take the
    // new place over into the layout instead of moving the coin back to its old anchor offset.
    coin->transform().SetPosition({300, 500, 0});  // screen pixels
    Step();
    EXPECT_TRUE(VectorNear(coin->transform().position(), {300, 500, 0}, 1e-3f));
    // 300 px is 200 units from the left, 160 units left of the top-centre anchor; 500 px is 333.3 units up.
    Vector2 anchored = coin->anchoredPosition();
    EXPECT_NEAR(anchored.x, -160, 1e-3f);
    EXPECT_NEAR(anchored.y, 500 / 1.5f - 1280, 1e-3f);

    // The new place is its anchored position from now on: on a taller screen it follows the top.
    Screen::SetSize(1080, 2400);
    Step();
    EXPECT_TRUE(VectorNear(ToVector3(coin->anchoredPosition()), ToVector3(anchored), 1e-3f));
    // The canvas grows from 1280 to 1600 units, so an element anchored to the top rises by 320
    // units, which is 480 pixels.
    EXPECT_NEAR(coin->transform().position().y, 500 + 480, 1e-3f);
}

TEST_F(RectFollowsParent, OffsetsResizeAgainstTheAnchors) {
    RectTransform* panel = UiBuilder::CreatePanel("Panel", &canvas->transform());
    // Each offset is the distance of one corner from its anchor, so setting the second must leave
    // the first alone. Both are read back only after both are set, to catch one disturbing the
    // other.
    panel->SetOffsetMin({10, 20});
    panel->SetOffsetMax({-30, -40});
    EXPECT_TRUE(VectorNear(ToVector3(panel->offsetMin()), {10, 20, 0}, 1e-4f));
    EXPECT_TRUE(VectorNear(ToVector3(panel->offsetMax()), {-30, -40, 0}, 1e-4f));
    Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(RectNear(panel->screenRect(), {15, 30, 1020, 1830}));

    // A safe-area style change: anchors to a sub-rectangle of the screen, offsets back to zero.
    panel->SetOffsetMin({0, 0});
    panel->SetOffsetMax({0, 0});
    // With zero offsets the rect is exactly the anchored area: the bottom is 0.05 x 1920 = 96 and
    // the height 0.9 x 1920 = 1728.
    panel->SetAnchors({0, 0.05f}, {1, 0.95f});
    EXPECT_TRUE(RectNear(panel->screenRect(), {0, 96, 1080, 1728}));
}

TEST_F(RectFollowsParent, SetLayoutIsTheFourSettersInOrder) {
    // Bit for bit, with and without children to carry along, from a moved start.
    struct Case {
        // A child stretched with margins depends on its parent's size and pivot, so it shows
        // whether the combined call carries children along as the separate setters do.
        bool withChild;
        Layout layout;
    };
    // The fractions are not exactly representable as floats, so doing the arithmetic in another
    // order could round differently and show up in the comparison.
    const Case cases[] = {{false, Layout::At({0, 1}, {20.3f, -40.7f}, {100.1f, 50.9f}, {0, 1})},
                          {false, Layout::Stretch({10.25f, 3.5f}, {-7.75f, -1.3f})},
                          {true, Layout::At({0.3f, 0.7f}, {-11.1f, 9.9f}, {33.3f, 77.7f}, {0.2f, 0.9f})}};
    for (const Case& c : cases) {
        RectTransform* rects[2] = {};
        RectTransform* children[2] = {};
        for (int i = 0; i < 2; ++i) {
            rects[i] =
                UiBuilder::CreatePanel("Panel", &canvas->transform(),
                                       Layout::At({0.5f, 0.5f}, {1.7f, 2.9f}, {300, 200}, {0.1f, 0.6f}));
            if (c.withChild)
                children[i] = UiBuilder::CreatePanel("Child", &rects[i]->transform(),
                                                     Layout::Stretch({4, 5}, {-6, -7}));
        }
        // This order is the reference that SetLayout has to reproduce. Keep it when changing the
        // test: the intermediate rects, and so the rounding, depend on it.
        rects[0]->SetAnchors(c.layout.anchorMin, c.layout.anchorMax);
        rects[0]->SetPivot(c.layout.pivot);
        rects[0]->SetSizeDelta(c.layout.sizeDelta);
        rects[0]->SetAnchoredPosition(c.layout.anchoredPosition);
        rects[1]->SetLayout(c.layout.anchorMin, c.layout.anchorMax, c.layout.pivot, c.layout.sizeDelta,
                            c.layout.anchoredPosition);
        // Compares the stored layout values as well as the derived position and rect, without a
        // tolerance.
        auto same = [](const RectTransform* a, const RectTransform* b) {
            EXPECT_TRUE(a->transform().localPosition().Equals(b->transform().localPosition()));
            EXPECT_TRUE(a->anchoredPosition().Equals(b->anchoredPosition()));
            EXPECT_EQ(a->rect(), b->rect());
            EXPECT_TRUE(a->sizeDelta().Equals(b->sizeDelta()));
        };
        same(rects[0], rects[1]);
        if (c.withChild)
            same(children[0], children[1]);
    }
}

TEST_F(RectFollowsParent, ReparentKeepsWhatTheCallerKept) {
    // Built on its own, as a template factory does, then put under the canvas with its local pose.
    RectTransform* badge =
        UiBuilder::CreatePanel("Badge", nullptr, Layout::At({0, 1}, {20, -40}, {100, 50}, {0, 1}));
    // False keeps the local values, so the badge's anchors now apply to the canvas and it lands
    // where a badge built there directly would.
    badge->transform().SetParent(&canvas->transform(), false);
    Step();
    EXPECT_TRUE(RectNear(badge->screenRect(), {30, 1785, 150, 75}));

    // Moved under another parent keeping its world position: it stays on screen where it was.
    RectTransform* box = UiBuilder::CreatePanel("Box", &canvas->transform(),
                                                Layout::At({0.5f, 0.5f}, {100, 100}, {300, 300}, {0, 0}));
    // True keeps the world position, so the anchored position has to be worked out anew against
    // the box for the badge not to jump on the next step.
    badge->transform().SetParent(&box->transform(), true);
    Step();
    EXPECT_TRUE(RectNear(badge->screenRect(), {30, 1785, 150, 75}));
    // The box's pivot is its lower left corner, so it grows up and to the right. Its top-left
    // corner rises 100 units, or 150 pixels, and keeps its x; the badge must do the same.
    box->SetSizeDelta({400, 400});  // now anchored to the box's top-left corner
    EXPECT_TRUE(RectNear(badge->screenRect(), {30, 1785 + 150, 150, 75}));
}

}  // namespace
