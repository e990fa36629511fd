// The interface widgets: a button's press animation and its single-click and on-hold firing, the
// pop-in curve, the popup list with breakpoints, the image fade-in, canvas fitting by shape, the
// safe-area panel and objects hidden in release builds.
#include <gtest/gtest.h>

#include <cmath>

#include "board/GameManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "framework/AnimationPopup.h"
#include "framework/AnimationPopupList.h"
#include "framework/ButtonClick.h"
#include "framework/CanvasModifier.h"
#include "framework/DisableOnRelease.h"
#include "framework/ImageFadeIn.h"
#include "framework/PanelSafeArea.h"
#include "framework/SA.h"
#include "presentation/SoundManager.h"

using namespace StandardAssets;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Layout = engine::UiBuilder::Layout;

namespace {

constexpr float kStep = 1.0f / 60;

// World, SA, the breakpoint list, the screen and the haptic switch are global and outlive a test,
// so they are put back around each one. SetUp leaves the safe area and the haptic switch alone;
// TearDown undoes changes to those two.
class Widgets : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        SA::ResetForTests();
        // The list is static, so a breakpoint left by a popup list that was still paused when its
        // test ended would break the count of exactly one checked further down.
        AnimationPopupList::breakPoints.clear();
        engine::Log::SetEcho(false);
        engine::Screen::SetSize(720, 1280);
        engine::EventSystem::Install();
        // Made after the world reset, because the raw pointer refers to an object living in that
        // world. Widgets in the tests hang under it through root().
        canvas_ = engine::UiBuilder::CreateCanvas("Canvas");
    }
    void TearDown() override {
        engine::World::Reset();
        SA::ResetForTests();
        GameManager::canPlayHaptic = false;
        engine::Screen::SetSize(540, 960);
        engine::Screen::SetSafeArea({0, 0, 540, 960});
    }
    static void Step(float dt = kStep) { engine::World::Get().Step(dt); }
    static void Steps(int n, float dt = kStep) {
        for (int i = 0; i < n; ++i) Step(dt);
    }
    engine::Transform* root() { return &canvas_->transform(); }
    engine::Canvas* canvas_ = nullptr;
};

// --- Button ---

class Buttons : public Widgets {
protected:
    // The button is 200 x 100 around the centre of the 720 x 1280 screen, which is the point (360,
    // 640) that Down and Up press. Its flags are set while the construction scope is still open.
    // The listener captures the fixture, so the button must not fire once the fixture is gone.
    ButtonClick* MakeButton(bool singleClick = false, bool callOnHold = false) {
        engine::World::ConstructionScope scope;
        engine::Image* image =
            engine::UiBuilder::CreateImage("btn", root(), Layout::At({0.5f, 0.5f}, {0, 0}, {200, 100}));
        auto* button = image->gameObject().AddComponent<ButtonClick>();
        button->singleClick = singleClick;
        button->callOnHold = callOnHold;
        button->onClick.Add([this] { ++fired_; });
        return button;
    }
    // Queuing alone changes nothing the tests can see; the step that follows delivers the event.
    // Each press or release therefore costs one frame of 1/60 s, and that frame animates too.
    static void Down() {
        engine::Input::QueuePointer(engine::PointerEvent::Type::Down, {360, 640});
        Step();
    }
    static void Up() {
        engine::Input::QueuePointer(engine::PointerEvent::Type::Up, {360, 640});
        Step();
    }
    int fired_ = 0;
};

TEST_F(Buttons, HeldItShrinksToSevenEighthsAtThreeUnitsASecondAndComesBackExactly) {
    ButtonClick* button = MakeButton();
    Step();
    Down();
    // The straight-line step in scale space is 3 x the frame's real time.
    float component = 1.0f - 3.0f * kStep / std::sqrt(3.0f);
    // The frame that delivers the press already shrinks the button. All three axes move together,
    // so a step of 3/60 = 0.05 along the diagonal is 0.05 / 1.732 = 0.0289 on each axis, which
    // leaves about 0.971.
    EXPECT_NEAR(button->transform().localScale().x, component, 1e-5);
    // From 1 to 0.875 is 0.125 on each axis, about 4.3 steps of 0.0289, so 30 frames are ample.
    // The last step must stop at the target and not run past it.
    Steps(30);
    EXPECT_EQ(button->transform().localScale(), Vector3(0.875f, 0.875f, 0.875f));
    // Reaching the small size does not end the animation: the flag stays up while the button is
    // held and drops after the way back to full size.
    EXPECT_TRUE(button->startAnimate);
    Up();
    EXPECT_TRUE(button->animateUp);
    Steps(30);
    EXPECT_EQ(button->transform().localScale(), Vector3(1, 1, 1));
    EXPECT_FALSE(button->startAnimate);
    EXPECT_FALSE(button->animateUp);
    EXPECT_EQ(fired_, 1);
}

TEST_F(Buttons, TheShrinkRunsOnRealTime) {
    ButtonClick* button = MakeButton();
    Step();
    // With the time scale at 0 scaled time stands still, so a scale below 1 after the press can
    // come from unscaled time alone.
    engine::World::Get().SetTimeScale(0);
    Step();
    Down();
    EXPECT_LT(button->transform().localScale().x, 1.0f);
}

TEST_F(Buttons, ASingleClickButtonFiresOnceForItsLife) {
    ButtonClick* button = MakeButton(true);
    Step();
    Down();
    Up();
    Down();
    Up();
    EXPECT_EQ(fired_, 1);
    // Switching the object off and on again must not rearm the button: the spent click belongs to
    // the component's life, not to one period of being enabled.
    button->gameObject().SetActive(false);
    Step();
    button->gameObject().SetActive(true);
    Step();
    Down();
    Up();
    EXPECT_EQ(fired_, 1);
}

TEST_F(Buttons, AnOnHoldButtonFiresOnPressAndNotOnClick) {
    MakeButton(false, true);
    Step();
    Down();
    // The count is read before the release, which shows that the press itself fired. The release
    // afterwards must not add a second one.
    EXPECT_EQ(fired_, 1);
    Up();
    EXPECT_EQ(fired_, 1);
}

TEST_F(Buttons, FiringAnswersWithAHapticTickAndTheClickSound) {
    {
        engine::World::ConstructionScope scope;
        auto* sounds = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        sounds->sounds = SoundManager::DefaultTable(1);
    }
    // Set by hand for this test; TearDown clears it so that later tests run without haptics.
    GameManager::canPlayHaptic = true;
    engine::Image* image =
        engine::UiBuilder::CreateImage("btn", root(), Layout::At({0.5f, 0.5f}, {0, 0}, {200, 100}));
    image->gameObject().AddComponent<ButtonClick>();  // no listener
    Steps(10);                                        // past the sound lock of the scene start
    auto* backend = engine::HeadlessBackend::Active();
    // Taking the recorded sounds and haptics empties them, so whatever the scene start produced is
    // dropped and the sizes below count this one click.
    backend->TakeSounds();
    backend->TakeHaptics();
    Down();
    Up();
    auto haptics = backend->TakeHaptics();
    ASSERT_EQ(haptics.size(), 1u);
    EXPECT_EQ(haptics[0].request.label, "LightImpact");
    auto sounds = backend->TakeSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].clip, "sounds/button_1");
}

// --- Pop-in ---

TEST_F(Widgets, APopInOvershootsAtAnEighthOfASecondAndRestsAtAQuarter) {
    GameObject* object = GameObject::Create("pop", root());
    object->transform().SetLocalScale({2, 2, 2});
    // Switched off before the component is added, so that the animation starts at the activation
    // below, with the scale of 2 already in place.
    object->SetActive(false);
    auto* pop = object->AddComponent<AnimationPopup>();
    object->SetActive(true);
    // Checked without a step in between: the scale is zero from the moment of activation, so no
    // frame can show the object at full size first.
    EXPECT_EQ(object->transform().localScale(), Vector3(0, 0, 0));
    // Frames of 1/40 s land on 0.125 s and 0.25 s.
    Steps(5, 0.025f);
    // Five frames of 0.025 s make 0.125 s, the peak of the curve at 1.1. The curve multiplies the
    // object's own scale, so 2 becomes 2.2 here and settles at 2, not at 1.
    EXPECT_NEAR(object->transform().localScale().x, 2 * 1.1f, 1e-4);
    Steps(5, 0.025f);
    EXPECT_NEAR(object->transform().localScale().x, 2.0f, 1e-4);
    EXPECT_FALSE(pop->startAnimation);
}

TEST_F(Widgets, APopInPlayedBackwardVanishes) {
    GameObject* object = GameObject::Create("pop", root());
    auto* pop = object->AddComponent<AnimationPopup>();
    // Twenty frames are a third of a second, past the quarter second the pop-in lasts, so the
    // backward run starts from a finished one.
    Steps(20);
    pop->StartPopup(true);
    // Right after the call the scale is still full; the backward run begins at the end of the
    // curve and falls to zero over the next frames.
    EXPECT_NEAR(object->transform().localScale().x, 1.0f, 1e-5);
    Steps(20);
    EXPECT_NEAR(object->transform().localScale().x, 0.0f, 1e-5);
    EXPECT_FALSE(pop->startAnimation);
}

// --- Popup list ---

class PopupLists : public Widgets {
protected:
    /// Groups of one object each, named A, B, C...; `breaks` marks breakpoint groups.
    AnimationPopupList* MakeList(std::vector<bool> breaks, bool plain) {
        engine::World::ConstructionScope scope;
        GameObject* holder = GameObject::Create("list", root());
        // The holder stays off while the groups are filled in and is returned that way. Each test
        // starts the list by activating the holder.
        holder->SetActive(false);
        auto* list = holder->AddComponent<AnimationPopupList>();
        list->onlyAnimationList = plain;
        for (std::size_t i = 0; i < breaks.size(); ++i) {
            GameObject* o =
                GameObject::Create(std::string(1, static_cast<char>('A' + i)), &holder->transform());
            o->SetActive(false);
            objects_.push_back(o);
            list->parentList.childList.push_back({{o}, breaks[i], false});
        }
        return list;
    }
    std::string On() const {
        std::string on;
        // Reads each object's own switch and not whether its parents are on, so the result still
        // means something while the holder is inactive. The letters come in group order.
        for (GameObject* o : objects_) on += o->activeSelf() ? o->name() : "";
        return on;
    }
    /// Runs `seconds` of real time in 1/80 s frames (0.125 s is 10 of them).
    static void Wait(float seconds) { Steps(static_cast<int>(std::lround(seconds * 80)), 1.0f / 80); }
    std::vector<GameObject*> objects_;
};

TEST_F(PopupLists, BreakpointModePausesAtTheMarkedGroupUntilResumed) {
    AnimationPopupList* list = MakeList({false, true, false}, false);
    // The mark is taken before activation, so the search below covers just the lines this list
    // writes.
    std::uint64_t mark = engine::Log::Mark();
    list->gameObject().SetActive(true);
    EXPECT_EQ(On(), "A");
    // A group follows the one before it after 0.125 s, ten frames. Eight frames are too few, and
    // the two of the next wait complete them.
    Wait(0.1f);
    EXPECT_EQ(On(), "A");
    Wait(0.025f);
    EXPECT_EQ(On(), "AB");
    EXPECT_TRUE(engine::Log::Contains(mark, "ret"));
    // Eighty frames would be enough for eight more groups, so C staying off means the list is
    // really paused.
    Wait(1);
    EXPECT_EQ(On(), "AB");
    ASSERT_EQ(AnimationPopupList::breakPoints.size(), 1u);
    // Removing the breakpoint resumes the list but does not show C at once: a full 0.125 s passes
    // again, hence the same 0.1 and 0.025 waits.
    AnimationPopupList::RemoveLastBreakPoint();
    EXPECT_TRUE(AnimationPopupList::breakPoints.empty());
    Wait(0.1f);
    EXPECT_EQ(On(), "AB");
    Wait(0.025f);
    EXPECT_EQ(On(), "ABC");
}

TEST_F(PopupLists, PlainModeIgnoresABreakpointInTheFirstGroupOnly) {
    // Groups A and C are both marked. B appears after one delay despite A's mark, while D stays
    // off for a whole second until C's breakpoint is removed.
    AnimationPopupList* list = MakeList({true, false, true, false}, true);
    list->gameObject().SetActive(true);
    EXPECT_EQ(On(), "A");
    Wait(0.125f);
    EXPECT_EQ(On(), "AB");
    Wait(0.125f);
    EXPECT_EQ(On(), "ABC");
    Wait(1);
    EXPECT_EQ(On(), "ABC");
    AnimationPopupList::RemoveLastBreakPoint();
    Wait(0.125f);
    EXPECT_EQ(On(), "ABCD");
}

TEST_F(PopupLists, DisablingAPlainListSwitchesEverythingOffAndStartsAgain) {
    AnimationPopupList* list = MakeList({false, false, false}, true);
    list->gameObject().SetActive(true);
    Wait(0.125f);
    EXPECT_EQ(On(), "AB");
    list->gameObject().SetActive(false);
    EXPECT_EQ(On(), "");
    EXPECT_EQ(list->currentIndex, 0);
    // A step scheduled before the list went off does not run later.
    Wait(0.5f);
    EXPECT_EQ(On(), "");
    list->gameObject().SetActive(true);
    EXPECT_EQ(On(), "A");
}

TEST_F(PopupLists, DisablingABreakpointListKeepsWhatItShowed) {
    AnimationPopupList* list = MakeList({false, true, false}, false);
    list->gameObject().SetActive(true);
    Wait(0.125f);
    // The list is paused at B, index 1. Disabling it turns off groups beyond that index, so C goes
    // dark although the list never showed it, while A and B stay on.
    objects_[2]->SetActive(true);  // shown by hand; not yet the list's
    list->gameObject().SetActive(false);
    EXPECT_EQ(On(), "AB");
    EXPECT_EQ(list->currentIndex, 1);
}

TEST_F(PopupLists, AMissingObjectWarnsAndTheRestOfItsGroupStillShows) {
    AnimationPopupList* list = MakeList({false}, true);
    // The empty entry goes in front of A, so A can show only if the loop carries on past it.
    list->parentList.childList[0].child.insert(list->parentList.childList[0].child.begin(), nullptr);
    std::uint64_t mark = engine::Log::Mark();
    list->gameObject().SetActive(true);
    EXPECT_EQ(On(), "A");
    EXPECT_TRUE(engine::Log::Contains(mark, "SA: AnimationPopupList: missing object in group 0 of list"));
}

// --- Image fade-in ---

TEST_F(Widgets, AnImageFadesInFromTransparentBlackInRealTime) {
    // Set before the component exists, and undone by the SA reset in TearDown.
    SA::Settings.otherSettings.imageFadeInTime = 0.25f;
    engine::Image* image =
        engine::UiBuilder::CreateImage("img", root(), Layout::Stretch(), Color(0.2f, 0.4f, 0.8f, 1));
    GameObject& object = image->gameObject();
    object.SetActive(false);
    object.AddComponent<ImageFadeIn>();
    object.SetActive(true);
    // Enabling clears the colour at once, before any frame runs, and the colour set on the image
    // becomes the target of the fade.
    EXPECT_EQ(image->color, Color(0, 0, 0, 0));
    engine::World::Get().SetTimeScale(0);
    // Seven frames add up to 0.125 s, half of the 0.25 s fade. Alpha is then 0.5 and blue 0.8 / 2
    // = 0.4, so all channels rise together and not alpha alone.
    Steps(7, 0.125f / 7);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4);
    EXPECT_NEAR(image->color.b, 0.4f, 1e-4);
    Steps(10, 0.125f / 7);
    EXPECT_EQ(image->color, Color(0.2f, 0.4f, 0.8f, 1));
    object.SetActive(false);
    EXPECT_EQ(image->color, Color(0, 0, 0, 0));
    // The second fade must reach the original colour again although the image was cleared when
    // disabled, so the target cannot be read from the cleared image. One frame of 0.3 s is longer
    // than the fade and must land on the target.
    object.SetActive(true);
    Step(0.3f);
    EXPECT_EQ(image->color, Color(0.2f, 0.4f, 0.8f, 1));
}

// --- Canvas fitting, safe area, release builds ---

struct Shape {
    int width;
    int height;
    // The expected matchWidthOrHeight: 0 fits by width, 1 by height.
    float match;
};

class CanvasFit : public Widgets, public ::testing::WithParamInterface<Shape> {};

TEST_P(CanvasFit, MatchesWidthOnPhonesAndHeightFromSixTenthsOn) {
    engine::Screen::SetSize(GetParam().width, GetParam().height);
    GameObject* cameraObject = GameObject::Create("Main Camera");
    // The canvas modifier picks up the camera carrying this tag as the canvas's world camera, so
    // the camera is made before the fitted canvas.
    cameraObject->SetTag("MainCamera");
    engine::Camera* camera = cameraObject->AddComponent<engine::Camera>();
    GameObject* object = nullptr;
    engine::CanvasScaler* scaler = nullptr;
    {
        engine::World::ConstructionScope scope;
        object = GameObject::Create("Fitted");
        object->AddComponent<engine::Canvas>();
        scaler = object->AddComponent<engine::CanvasScaler>();
        object->AddComponent<CanvasModifier>();
    }
    EXPECT_EQ(scaler->uiScaleMode, engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->referenceResolution, Vector2(720, 1280));
    EXPECT_EQ(scaler->matchWidthOrHeight, GetParam().match);
    EXPECT_EQ(object->GetComponent<engine::Canvas>()->worldCamera.get(), camera);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasFit,
                         ::testing::Values(Shape{1080, 1920, 0}, Shape{1080, 2340, 0}, Shape{1536, 2048, 1},
                                           Shape{600, 1000, 1}, Shape{590, 1000, 0}, Shape{1920, 1080, 1}));

TEST_F(Widgets, ASafeAreaPanelTakesTheSafeAreaAsAnchors) {
    engine::Screen::SetSize(1000, 2000);
    engine::Screen::SetSafeArea({50, 100, 900, 1700});
    // The panel starts with margins of 5 so that the zero offsets checked below prove the
    // component clears them; left in place, they would shift the panel off the safe area.
    engine::RectTransform* rect =
        engine::UiBuilder::CreatePanel("Holder", root(), Layout::Stretch({5, 5}, {-5, -5}));
    auto* safe = rect->gameObject().AddComponent<PanelSafeArea>();
    EXPECT_EQ(rect->gameObject().name(), "pan_safeArea");
    // Anchors are fractions of the screen: 50/1000 and 100/2000 for the lower corner, (50 +
    // 900)/1000 = 0.95 and (100 + 1700)/2000 = 0.9 for the upper one.
    EXPECT_EQ(rect->anchorMin(), Vector2(0.05f, 0.05f));
    EXPECT_EQ(rect->anchorMax(), Vector2(0.95f, 0.9f));
    EXPECT_EQ(rect->offsetMin(), Vector2(0, 0));
    EXPECT_EQ(rect->offsetMax(), Vector2(0, 0));
    EXPECT_EQ(safe->LastSafeArea.height, 1700);
    EXPECT_EQ(safe->Panel, rect);
}

TEST_F(Widgets, ReleaseBuildsHideDebugObjects) {
    GameObject* kept = GameObject::Create("dev");
    kept->AddComponent<DisableOnRelease>();
    EXPECT_TRUE(kept->activeSelf());
    // The build type is read when the component is added, so the change applies to the object made
    // next. After the SA reset the setting leaves debug objects visible, as the first object
    // shows.
    SA::Settings.releaseSettings.buildType = BuildType::release;
    GameObject* hidden = GameObject::Create("dev");
    hidden->AddComponent<DisableOnRelease>();
    EXPECT_FALSE(hidden->activeSelf());
}

}  // namespace
