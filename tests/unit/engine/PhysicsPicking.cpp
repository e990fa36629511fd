// Pointer presses and releases routed to objects through their colliders: which object gets the
// press, release and "released over the object it was pressed on" callbacks, and in what order.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ColliderPicker.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// Callbacks from every component land in this one list, so it records their order across objects.
// It outlives a single test and has to be cleared before each.
std::vector<std::string> journal;

// Writes one line per callback, made of its tag and the kind of event, so a test can compare the
// whole sequence at once.
class Tappable : public Component {
public:
    explicit Tappable(std::string tag) : tag_(std::move(tag)) {}
    // Optional extra work for a press; left empty, it is skipped.
    std::function<void()> onDown;

    void OnMouseDown() override {
        // The line is written before onDown runs, so it stands even when the hook throws or
        // destroys the object.
        journal.push_back(tag_ + ".Down");
        if (onDown)
            onDown();
    }
    void OnMouseUp() override { journal.push_back(tag_ + ".Up"); }
    void OnMouseUpAsButton() override { journal.push_back(tag_ + ".Button"); }

private:
    std::string tag_;
};

using Lines = std::vector<std::string>;

// Each test starts with one camera and two targets. Tests queue presses and releases at pixels,
// run frames to have them delivered, and then compare the journal.
class PhysicsPicking : public ::testing::Test {
protected:
    void SetUp() override {
        // The world is emptied before anything is created, so no object of an earlier test can be
        // picked. The journal is cleared after that, which also drops lines written during the
        // reset.
        World::Reset();
        journal.clear();
        ColliderPicker::Install();
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
        // The targets stand to the left and right of x = 0 at the same depth, so neither hides the
        // other.
        a = Target("A", {-2, 0, 10});
        b = Target("B", {2, 0, 10});
    }

    // The name doubles as the tag of the Tappable, which is why journal lines begin with the name
    // of the object.
    static GameObject* Target(const char* name, Vector3 position) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition(position);
        object->AddComponent<BoxCollider>();
        object->AddComponent<Tappable>(name);
        return object;
    }
    // Goes from the world position to the pixel the camera shows it at. It reads the object and
    // the camera, so it must be called while both exist.
    Vector2 On(const GameObject* object) const {
        return ToVector2(camera->WorldToScreenPoint(object->transform().position()));
    }
    // A point 5 units above the gap between the targets, where no collider stands.
    Vector2 Empty() const { return ToVector2(camera->WorldToScreenPoint({0, 5, 10})); }
    // Press and Release only queue an event; nothing reaches an object until Frame steps the
    // world.
    static void Press(Vector2 at) { Input::QueuePointer(PointerEvent::Type::Down, at); }
    static void Release(Vector2 at) { Input::QueuePointer(PointerEvent::Type::Up, at); }
    static void Frame() { World::Get().Step(1.0f / 60.0f); }

    Camera* camera = nullptr;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
};

TEST_F(PhysicsPicking, PicksTheObjectUnderThePixel) {
    EXPECT_EQ(ColliderPicker::Pick(On(a)), a);
    EXPECT_EQ(ColliderPicker::Pick(On(b)), b);
    EXPECT_EQ(ColliderPicker::Pick(Empty()), nullptr);
    // Without an enabled camera a pixel has no ray, so the same spot that found A now finds
    // nothing.
    camera->SetEnabled(false);
    EXPECT_EQ(ColliderPicker::Pick(On(a)), nullptr);
}

// The idle frame in between must add nothing: holding the pointer does not repeat the press. On
// release, Up comes before Button.
TEST_F(PhysicsPicking, PressAndReleaseOnOneObjectIsAButtonPress) {
    Press(On(a));
    Frame();
    EXPECT_EQ(journal, (Lines{"A.Down"}));
    Frame();
    Release(On(a));
    Frame();
    EXPECT_EQ(journal, (Lines{"A.Down", "A.Up", "A.Button"}));
}

// All four events are handled in a single step, one after another. Keeping only the latest pointer
// state per frame would lose the whole click on A.
TEST_F(PhysicsPicking, PressAndReleaseInOneFrameKeepTheirOrder) {
    Press(On(a));
    Release(On(a));
    Press(On(b));
    Release(On(b));
    Frame();
    EXPECT_EQ(journal, (Lines{"A.Down", "A.Up", "A.Button", "B.Down", "B.Up", "B.Button"}));
}

struct Elsewhere {
    const char* name;
    bool onOtherObject;
};
std::ostream& operator<<(std::ostream& out, const Elsewhere& e) {
    return out << e.name;
}

// PhysicsPicking is already a test fixture, so only the parameter interface is added.
// TestWithParam would bring in a second ::testing::Test base.
class PhysicsPickingElsewhere : public PhysicsPicking, public ::testing::WithParamInterface<Elsewhere> {};

// The release goes to A, where the press began, and not to B under the pointer. Button is missing
// because it needs both ends on the same object.
TEST_P(PhysicsPickingElsewhere, ReleaseAwayFromThePressedObjectIsOnlyARelease) {
    Press(On(a));
    Frame();
    Release(GetParam().onOtherObject ? On(b) : Empty());
    Frame();
    EXPECT_EQ(journal, (Lines{"A.Down", "A.Up"}));
}

// The generated name becomes part of the test name, so each has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Targets, PhysicsPickingElsewhere,
                         ::testing::Values(Elsewhere{"onAnotherObject", true},
                                           Elsewhere{"overNothing", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A release belongs to an earlier press on an object; being over A at that moment is not enough.
TEST_F(PhysicsPicking, ReleaseWithoutAPressOnAnObjectSendsNothing) {
    Press(Empty());
    Frame();
    Release(On(a));
    Frame();
    EXPECT_TRUE(journal.empty());
}

// Each callback goes round all the components before the next one starts, so both Up lines come
// before the first Button. The disabled component is passed over.
TEST_F(PhysicsPicking, ReachesEveryEnabledComponentOfTheObject) {
    a->AddComponent<Tappable>("A2");
    a->AddComponent<Tappable>("Off")->SetEnabled(false);
    Press(On(a));
    Release(On(a));
    Frame();
    EXPECT_EQ(journal, (Lines{"A.Down", "A2.Down", "A.Up", "A2.Up", "A.Button", "A2.Button"}));
}

TEST_F(PhysicsPicking, IgnoresAnObjectOnTheIgnoreRayLayerAndHitsWhatIsBehind) {
    GameObject* shield = Target("Shield", {-2, 0, 5});
    shield->SetLayer(2);
    Press(On(a));
    Release(On(a));
    Frame();
    EXPECT_EQ(journal, (Lines{"A.Down", "A.Up", "A.Button"}));
}

// The first handler destroys the object, so A2 gets no Down and the later release finds nobody to
// tell. The pixel is worked out beforehand, because On(a) cannot be asked once the object is gone.
TEST_F(PhysicsPicking, StopsAtAnObjectDestroyedByItsOwnPress) {
    a->AddComponent<Tappable>("A2");
    a->GetComponent<Tappable>()->onDown = [this] { DestroyImmediate(a); };
    Vector2 where = On(a);
    Press(where);
    Frame();
    Release(where);
    Frame();
    EXPECT_EQ(journal, (Lines{"A.Down"}));
}

// The object goes away between press and release, this time by Destroy and a frame of its own, and
// the remembered press must not lead to a call on it.
TEST_F(PhysicsPicking, SendsNoReleaseToAnObjectDestroyedWhileHeld) {
    Vector2 where = On(a);
    Press(where);
    Frame();
    Destroy(a);
    Frame();
    Release(where);
    Frame();
    EXPECT_EQ(journal, (Lines{"A.Down"}));
}

// An exception from one handler is contained: A2 still gets its Down, Frame returns normally, and
// the throwing component itself still receives Up and Button.
TEST_F(PhysicsPicking, KeepsRoutingWhenAHandlerThrows) {
    a->GetComponent<Tappable>()->onDown = [] { throw std::runtime_error("boom"); };
    a->AddComponent<Tappable>("A2");
    Press(On(a));
    Release(On(a));
    Frame();
    EXPECT_EQ(journal, (Lines{"A.Down", "A2.Down", "A.Up", "A2.Up", "A.Button", "A2.Button"}));
}

TEST_F(PhysicsPicking, ForgetsThePressWhenTheWorldIsReset) {
    Press(On(a));
    Frame();
    World::Reset();
    journal.clear();
    // The reset takes the old objects with it, so both fixture pointers must be replaced before
    // On(a) uses them. The new A stands where the old one stood, yet it must not inherit the
    // press.
    a = Target("A", {-2, 0, 10});
    camera = GameObject::Create("Camera")->AddComponent<Camera>();
    Release(On(a));
    Frame();
    EXPECT_TRUE(journal.empty());
}

}  // namespace
