// The scroll view: a drag moves the content with the finger and stops at its ends; a press that
// turns into a drag does not click the button it began on, a short wobble still does.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiBuilder.h"
#include "tests/unit/engine/UiTestSupport.h"

using namespace engine;
using Layout = UiBuilder::Layout;

namespace {

// On a 720 x 1280 screen (one pixel per unit): a 400-unit viewport in the middle over 1000 units of
// content, with a button at the content's top.
class UiScrollView : public ui_test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Canvas* canvas = UiBuilder::CreateCanvas("Canvas");
        Image* view = UiBuilder::CreateImage("View", &canvas->transform(),
                                             Layout::At({0.5f, 0.5f}, {0, 0}, {400, 400}));
        RectTransform* content = UiBuilder::CreatePanel("Content", &view->transform(), Layout::Stretch());
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        content->SetAnchoredPosition({0, 0});
        scroll = view->gameObject().AddComponent<ScrollView>();
        scroll->viewport = view->gameObject().GetComponent<RectTransform>();
        scroll->content = content;
        scroll->onScroll.Add([this](float at) { told.push_back(at); });
        Image* button = UiBuilder::CreateImage("Button", &content->transform(),
                                               Layout::At({0.5f, 1}, {0, -50}, {200, 80}));
        button->gameObject().AddComponent<Button>()->onClick.push_back([this] { ++clicks; });
        Step();
    }
    /// A finger pressed at `from`, moved `dy` pixels up in `steps` moves, and lifted.
    void Drag(Vector2 from, float dy, int steps = 8) {
        Press(from);
        for (int i = 1; i <= steps; ++i) MoveTo({from.x, from.y + dy * static_cast<float>(i) / steps});
        Release({from.x, from.y + dy});
    }
    ScrollView* scroll = nullptr;
    std::vector<float> told;
    int clicks = 0;
    // The button's centre at scroll 0: 50 units under the viewport's top edge (y 840).
    static constexpr Vector2 kButton{360, 790};
};

TEST_F(UiScrollView, FollowsTheFingerAndStopsAtBothEnds) {
    EXPECT_FLOAT_EQ(scroll->maxScroll(), 600);
    Drag({360, 600}, 150);
    EXPECT_NEAR(scroll->scrollPosition(), 150, 1e-3);
    ASSERT_FALSE(told.empty());
    EXPECT_NEAR(told.back(), 150, 1e-3);
    Drag({360, 500}, 2000);
    EXPECT_FLOAT_EQ(scroll->scrollPosition(), 600);
    Drag({360, 800}, -5000);
    EXPECT_FLOAT_EQ(scroll->scrollPosition(), 0);
    // Moves that change nothing tell nothing.
    std::size_t before = told.size();
    scroll->SetScrollPosition(-10);
    EXPECT_EQ(told.size(), before);
}

TEST_F(UiScrollView, ContentMovesOnScreenWithTheScroll) {
    Rect at0 = scroll->content->screenRect();
    scroll->SetScrollPosition(250);
    Step();
    EXPECT_NEAR(scroll->content->screenRect().y - at0.y, 250, 1e-3);
}

TEST_F(UiScrollView, ADragThatBeginsOnAButtonScrollsWithoutClicking) {
    Drag(kButton, 120);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(scroll->scrollPosition(), 120, 1e-3);
}

TEST_F(UiScrollView, AMoveUnderTheThresholdStillClicks) {
    Drag(kButton, EventSystem::kDragThresholdPixels - 2, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(scroll->scrollPosition(), 0);
}

TEST_F(UiScrollView, ContentThatFitsDoesNotScroll) {
    scroll->content->SetSizeDelta({0, 300});
    Drag({360, 600}, 200);
    EXPECT_FLOAT_EQ(scroll->maxScroll(), 0);
    EXPECT_FLOAT_EQ(scroll->scrollPosition(), 0);
}

}  // namespace
