// UI pointer dispatch: enter, exit, down, up and click routing, clicks cancelled by releasing
// elsewhere, handlers found up the parent chain, buttons, and the "pointer over UI" answer.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "tests/unit/engine/UiTestSupport.h"

using namespace engine;
using Layout = UiBuilder::Layout;
using Journal = std::vector<std::string>;

namespace {

// Checks which objects hear about a pointer press, move or release, and in what order. Recorder
// components on the test images append "object.event" lines to this shared journal, and the tests
// drive the pointer through the fixture's helpers and compare the whole journal, so a missing,
// extra or misplaced event fails. Because the journal outlives a single test, SetUp clears it;
// some tests also clear it halfway to look at a later step alone.
Journal journal;

class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IPointerEnterHandler,
                        public IPointerExitHandler {
public:
    // Makes the down handler fail after it has written its journal line, so the failed call is
    // still visible in the expected order.
    bool throwOnDown = false;
    void OnPointerDown(PointerEventData& e) override {
        Log("Down");
        pressPosition = e.pressPosition;
        if (throwOnDown)
            throw std::runtime_error("down failed");
    }
    void OnPointerUp(PointerEventData&) override { Log("Up"); }
    void OnPointerClick(PointerEventData& e) override {
        Log("Click");
        clickedPress = e.pointerPress;
    }
    void OnPointerEnter(PointerEventData&) override { Log("Enter"); }
    void OnPointerExit(PointerEventData&) override { Log("Exit"); }
    Vector2 pressPosition;
    GameObject* clickedPress = nullptr;

private:
    void Log(const char* what) { journal.push_back(gameObject().name() + "." + what); }
};

/// Only clicks, like a plain button.
class ClickRecorder : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { journal.push_back(gameObject().name() + ".Click"); }
};

/// Hides its element when clicked, and asks what is under the pointer right after.
class HideOnClick : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData& e) override {
        // Hides first and casts second, at the same point: a raycast result kept from before this
        // handler would still contain the hidden element.
        gameObject().SetActive(false);
        hitsAfter = EventSystem::RaycastShared(e.position).size();
    }
    // Starts at a count the test does not expect, so a handler that never ran cannot pass for one
    // that found 0 hits.
    std::size_t hitsAfter = 99;
};

// Centres of the two images: the canvas centre (360, 640) moved by 100 either way, at one pixel
// per unit. Each image is 100 wide, so Left spans x 210 to 310 and Right 410 to 510; kEmpty lies
// outside both.
constexpr Vector2 kLeft{260, 640};
constexpr Vector2 kRight{460, 640};
constexpr Vector2 kEmpty{50, 50};

class UiPointerEvents : public ui_test::UiFixture {
protected:
    void SetUp() override {
        // The base set-up has to come before the canvas and images, which are built into the world
        // it prepares.
        UiFixture::SetUp();
        journal.clear();
        canvas = UiBuilder::CreateCanvas("Canvas");
        left = UiBuilder::CreateImage("Left", &canvas->transform(),
                                      Layout::At({0.5f, 0.5f}, {-100, 0}, {100, 100}));
        right = UiBuilder::CreateImage("Right", &canvas->transform(),
                                       Layout::At({0.5f, 0.5f}, {100, 0}, {100, 100}));
    }
    Canvas* canvas = nullptr;
    Image* left = nullptr;
    Image* right = nullptr;
};

TEST_F(UiPointerEvents, TapSendsEnterDownUpClick) {
    auto* recorder = left->gameObject().AddComponent<PointerRecorder>();
    Tap(kLeft);
    EXPECT_EQ(journal, (Journal{"Left.Enter", "Left.Down", "Left.Up", "Left.Click"}));
    EXPECT_EQ(recorder->pressPosition, kLeft);
    EXPECT_EQ(recorder->clickedPress, &left->gameObject());
}

TEST_F(UiPointerEvents, PressAndReleaseInLaterFramesStillClick) {
    left->gameObject().AddComponent<PointerRecorder>();
    Press(kLeft);
    EXPECT_EQ(EventSystem::pressedObject(), &left->gameObject());
    Step();
    // Moved by (10, 10) but still inside Left, whose edge is 50 from its centre. A click asks for
    // the same object at both ends, not the same point, and the small move causes no second Enter.
    Release(kLeft + Vector2{10, 10});
    EXPECT_EQ(journal, (Journal{"Left.Enter", "Left.Down", "Left.Up", "Left.Click"}));
    EXPECT_EQ(EventSystem::pressedObject(), nullptr);
}

TEST_F(UiPointerEvents, ReleaseOverAnotherElementCancelsTheClick) {
    left->gameObject().AddComponent<PointerRecorder>();
    right->gameObject().AddComponent<PointerRecorder>();
    Press(kLeft);
    MoveTo(kRight);
    Release(kRight);
    // Up still goes to the object that was pressed, although the pointer is over Right by then.
    // Right gets no Up, having had no Down, and neither gets a click.
    EXPECT_EQ(journal, (Journal{"Left.Enter", "Left.Down", "Left.Exit", "Right.Enter", "Left.Up"}));

    journal.clear();
    // The pointer was left over Right, so this press first moves it: Right.Exit and Left.Enter
    // come before the Down. The release over nothing likewise sends the Exit before the Up.
    Press(kLeft);
    Release(kEmpty);
    EXPECT_EQ(journal, (Journal{"Right.Exit", "Left.Enter", "Left.Down", "Left.Exit", "Left.Up"}));
}

TEST_F(UiPointerEvents, HandlersAreFoundUpTheParentChain) {
    // Down and click go to the parent of the image under the pointer.
    RectTransform* holder = UiBuilder::CreatePanel("Holder", &canvas->transform());
    // The holder fills the canvas but is a bare panel that does not stop the pointer itself; it is
    // reached here only through its child image.
    holder->gameObject().AddComponent<PointerRecorder>();
    Image* icon =
        UiBuilder::CreateImage("Icon", &holder->transform(), Layout::At({0.5f, 0.5f}, {0, 300}, {80, 80}));
    Tap({360, 940});
    EXPECT_EQ(journal, (Journal{"Holder.Enter", "Holder.Down", "Holder.Up", "Holder.Click"}));

    // A click-only handler still takes the press, and a child under the pointer clicks it.
    journal.clear();
    left->gameObject().AddComponent<ClickRecorder>();
    Image* badge =
        UiBuilder::CreateImage("Badge", &left->transform(), Layout::At({0.5f, 0.5f}, {0, 0}, {20, 20}));
    Press(kLeft);
    // The badge is what was hit, but the press is held by the nearest object up the chain that can
    // handle it. The current target checked below stays the badge.
    EXPECT_EQ(EventSystem::pressedObject(), &left->gameObject());
    Release(kLeft);
    EXPECT_EQ(journal, (Journal{"Holder.Exit", "Left.Click"}));
    EXPECT_EQ(EventSystem::currentTarget(), &badge->gameObject());
    (void)icon;
}

TEST_F(UiPointerEvents, EnterAndExitSkipTheCommonParent) {
    RectTransform* row = UiBuilder::CreatePanel("Row", &canvas->transform());
    row->gameObject().AddComponent<PointerRecorder>();
    // Both images get the same recording parent, so moving between them leaves one child without
    // leaving the row.
    left->transform().SetParent(&row->transform());
    right->transform().SetParent(&row->transform());
    left->gameObject().AddComponent<PointerRecorder>();
    right->gameObject().AddComponent<PointerRecorder>();
    MoveTo(kLeft);
    MoveTo(kRight);
    MoveTo(kEmpty);
    // Entering runs from the child up to the row. Going from Left to Right stops at the row they
    // share, so it gets no event; it exits only when the pointer reaches the empty spot, and after
    // its child.
    EXPECT_EQ(journal,
              (Journal{"Left.Enter", "Row.Enter", "Left.Exit", "Right.Enter", "Right.Exit", "Row.Exit"}));
}

TEST_F(UiPointerEvents, PointerOverUiFollowsTheLastEvent) {
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    Press(kLeft);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    // A frame without pointer input must keep the last answer rather than reset it to false.
    Step();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject()) << "no event, no change";
    Release(kLeft);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    Press(kEmpty);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    EXPECT_EQ(EventSystem::currentTarget(), nullptr);
}

// The routing's raycast is shared only while no handler has run since: one that hides the element
// is seen at once, in the same frame.
TEST_F(UiPointerEvents, ASharedRaycastFollowsWhatHandlersChange) {
    auto* hider = left->gameObject().AddComponent<HideOnClick>();
    Tap(kLeft);
    EXPECT_EQ(hider->hitsAfter, 0u);
    EXPECT_TRUE(EventSystem::RaycastShared(kLeft).empty());
    left->gameObject().SetActive(true);
    // The element is shown again from outside any handler, and a frame passes before the shared
    // result is compared with a fresh RaycastAll.
    Step();
    EXPECT_EQ(EventSystem::RaycastShared(kLeft).size(), EventSystem::RaycastAll(kLeft).size());
    EXPECT_EQ(EventSystem::RaycastShared(kRight).size(), 1u) << "another point is cast afresh";
}

TEST_F(UiPointerEvents, ButtonsClickOnlyWhileInteractable) {
    int clicks = 0;
    Button* button =
        UiBuilder::CreateButton("btn_continue", &canvas->transform(),
                                Layout::At({0.5f, 0}, {0, 200}, {300, 100}), Color::white(), "GO");
    button->onClick.push_back([&] { ++clicks; });
    // The anchor is the middle of the bottom edge, so the centre is (720 / 2, 200) = (360, 200).
    Vector2 centre = button->gameObject().GetComponent<Image>()->screenRect().center();
    EXPECT_EQ(centre, (Vector2{360, 200}));

    Tap(centre);
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    button->interactable = true;
    // The group sits on the canvas, above the button: switching it off must block the click even
    // though the button's own flag is on.
    auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    group->interactable = true;
    // A label that takes the pointer passes the click up to its button.
    button->transform().GetChild(0)->gameObject().GetComponent<Text>()->raycastTarget = true;
    Tap(centre);
    EXPECT_EQ(clicks, 2);
    // The label is the object hit, while the button two lines up still counted the click.
    EXPECT_EQ(EventSystem::currentTarget()->name(), "txt_label");
}

TEST_F(UiPointerEvents, AThrowingHandlerIsLoggedAndRoutingGoesOn) {
    left->gameObject().AddComponent<PointerRecorder>()->throwOnDown = true;
    // Only entries written after this mark count, so earlier log output cannot satisfy the check.
    std::uint64_t mark = Log::Mark();
    Tap(kLeft);
    EXPECT_EQ(journal, (Journal{"Left.Enter", "Left.Down", "Left.Up", "Left.Click"}));
    EXPECT_FALSE(Log::Since(mark).empty());
}

TEST_F(UiPointerEvents, PressedObjectDestroyedBeforeReleaseGetsNothing) {
    left->gameObject().AddComponent<PointerRecorder>();
    Press(kLeft);
    // Removes the object while it is held, at once and not at the end of a frame, so the release
    // finds a press whose object is gone.
    DestroyImmediate(&left->gameObject());
    // Drops the Enter and Down of the press, so that anything left in the journal would come from
    // the release.
    journal.clear();
    Release(kLeft);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(EventSystem::pressedObject(), nullptr);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

}  // namespace
