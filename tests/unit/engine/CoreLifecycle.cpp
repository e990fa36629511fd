// Lifecycle order of components: creation, enable, start, updates, disable and destruction,
// including objects created inactive, switched on later, built by templates and destroyed mid-frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Checks the order in which the engine calls component hooks by having them write to a shared
// journal. Recorder adds a "tag.Hook" line on each call, tests change objects or step the world
// with Frame, and Take hands over the lines since the last Take. As the journal is global, SetUp
// empties it along with the world, and a test that doesn't care about its setup lines calls Take
// once to drop them.
std::vector<std::string> journal;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    std::function<void()> onUpdate;
    std::function<void()> onAwake;

protected:
    void Awake() override {
        journal.push_back(tag_ + ".Awake");
        // Runs after the line is written, so whatever the callback sets off is listed after this
        // hook. The same holds for onUpdate.
        if (onAwake)
            onAwake();
    }
    void OnEnable() override { journal.push_back(tag_ + ".OnEnable"); }
    void Start() override { journal.push_back(tag_ + ".Start"); }
    void Update() override {
        journal.push_back(tag_ + ".Update");
        if (onUpdate)
            onUpdate();
    }
    void LateUpdate() override { journal.push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag_ + ".OnDestroy"); }

private:
    std::string tag_;
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // Cleared after the reset, so lines written while the old world is torn down don't reach
        // the next test.
        journal.clear();
    }
    static void Frame() { World::Get().Step(1.0f / 60.0f); }
    static std::vector<std::string> Take() {
        auto out = journal;
        journal.clear();
        return out;
    }
};

using Lines = std::vector<std::string>;

// Awake and OnEnable run inside AddComponent, so A has finished both before B exists. Start waits
// for the next frame, where all Starts come before the first Update, and it doesn't run again in
// the second frame.
TEST_F(Lifecycle, CreateAndEnableInterleavePerComponentThenStartBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>("A");
    go->AddComponent<Recorder>("B");
    EXPECT_EQ(Take(), (Lines{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Lines{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (Lines{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWaitsForItsFirstActivation) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    // The child's own switch stays on; it is inactive only through its parent, and that alone
    // holds back even Awake.
    GameObject* child = GameObject::Create("child", &parent->transform());
    child->AddComponent<Recorder>("C");
    Frame();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    // Activation calls both hooks at once, without waiting for a frame; only Start waits.
    EXPECT_EQ(Take(), (Lines{"C.Awake", "C.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Lines{"C.Start", "C.Update", "C.LateUpdate"}));

    parent->SetActive(false);
    EXPECT_EQ(Take(), (Lines{"C.OnDisable"}));
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"C.OnEnable"}));  // create and start run once only
}

TEST_F(Lifecycle, DisabledComponentStartsOnlyOnceEnabled) {
    GameObject* go = GameObject::Create("a");
    Recorder* r = nullptr;
    {
        // Outside a scope AddComponent would enable the component at once, and OnEnable would run
        // before it could be switched off. The scope holds the hooks back until its closing brace.
        World::ConstructionScope scope;
        r = go->AddComponent<Recorder>("D");
        r->SetEnabled(false);
    }
    // A disabled component on an active object still gets Awake; OnEnable and Start are what wait.
    EXPECT_EQ(Take(), (Lines{"D.Awake"}));
    Frame();
    Frame();
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    EXPECT_EQ(Take(), (Lines{"D.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Lines{"D.Start", "D.Update", "D.LateUpdate"}));
}

TEST_F(Lifecycle, ConstructionScopeDefersCreationUntilTheTreeIsWired) {
    Templates::Register("pair", [] {
        GameObject* root = GameObject::Create("root");
        auto* a = root->AddComponent<Recorder>("Root");
        GameObject* child = GameObject::Create("child", &root->transform());
        child->AddComponent<Recorder>("Child");
        // Set after AddComponent, which works only because Awake is held back while the template
        // is being built. Root's Awake then looks for the child's component, which was added after
        // Root's own.
        a->onAwake = [child] {
            journal.push_back(child->GetComponent<Recorder>() ? "child wired" : "child missing");
        };
        journal.push_back("built");
        return root;
    });
    GameObject* copy = Templates::Instantiate("pair");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Take(), (Lines{"built", "Root.Awake", "child wired", "Root.OnEnable", "Child.Awake",
                             "Child.OnEnable"}));
}

TEST_F(Lifecycle, TemplateSwitchedOffComesOutWithoutCreation) {
    Templates::Register("off", [] {
        GameObject* root = GameObject::Create("off");
        root->AddComponent<Recorder>("Off");
        // Switched off before the held-back hooks run, so none of them do. They follow at the
        // copy's first activation.
        root->SetActive(false);
        return root;
    });
    GameObject* copy = Templates::Instantiate("off");
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(Take().empty());
    copy->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"Off.Awake", "Off.OnEnable"}));
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsAndUpdatesNextFrame) {
    GameObject* spawner = GameObject::Create("spawner");
    auto* s = spawner->AddComponent<Recorder>("S");
    bool spawned = false;
    s->onUpdate = [&] {
        // Without this flag each frame would add another "L" object.
        if (spawned)
            return;
        spawned = true;
        GameObject::Create("late")->AddComponent<Recorder>("L");
    };
    Take();
    Frame();
    // L wakes in the middle of S.Update but gets neither Update nor LateUpdate in this frame. In
    // the next one its Start comes before S.Update, since Starts run ahead of all Updates.
    EXPECT_EQ(Take(), (Lines{"S.Start", "S.Update", "L.Awake", "L.OnEnable", "S.LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (Lines{"L.Start", "S.Update", "L.Update", "S.LateUpdate", "L.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* a = GameObject::Create("a");
    auto* ra = a->AddComponent<Recorder>("A");
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Recorder>("B");
    Ref<GameObject> refB(b);
    ra->onUpdate = [&] {
        // The reference turns false once B is gone, so the second frame doesn't destroy it again.
        if (refB)
            Destroy(refB.get());
    };
    Take();
    Frame();
    Lines lines = Take();
    // B still updates in the frame it was destroyed, then disables and is destroyed after LateUpdate.
    Lines expected{"A.Start",      "B.Start",      "A.Update",    "B.Update",
                   "A.LateUpdate", "B.LateUpdate", "B.OnDisable", "B.OnDestroy"};
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(refB);
    Frame();
    EXPECT_EQ(Take(), (Lines{"A.Update", "A.LateUpdate"}));
}

// Acts at once, without a frame. The component never had Awake, so OnDisable and OnDestroy are
// both left out.
TEST_F(Lifecycle, NeverActivatedObjectGetsNoDestroyCallback) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Recorder>("N");
    DestroyImmediate(go);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, DestroyingAParentDestroysItsChildren) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", &parent->transform());
    child->AddComponent<Recorder>("C");
    Ref<GameObject> childRef(child);
    Take();
    Destroy(parent);
    Frame();
    EXPECT_FALSE(childRef);
    Lines lines = Take();
    // Guards the index below: with fewer than two lines, size() - 2 would wrap round to a huge
    // unsigned number. Only the last two lines are compared, because the child still goes through
    // its frame before it is destroyed.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "C.OnDisable");
    EXPECT_EQ(lines.back(), "C.OnDestroy");
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisables) {
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* go = GameObject::Create("go");
    go->AddComponent<Recorder>("G");
    Take();
    // Moving the object is enough to disable it: the hook runs during the call, with no SetActive
    // on the object itself.
    go->transform().SetParent(&off->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_EQ(Take(), (Lines{"G.OnDisable"}));
}

TEST_F(Lifecycle, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>("A");
    go->AddComponent<Recorder>("B");
    // A was added first, so it throws before B has its turn; finding B.Update shows that the walk
    // went on.
    r->onUpdate = [] { throw std::runtime_error("boom"); };
    Take();
    Frame();
    Lines lines = Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "B.Update"), lines.end());
}

}  // namespace

// Per-frame calls that are switched off, by the component or by deactivation, come back in
// creation order, and in the same frame when the walk has not reached them yet.
class Pausing : public Recorder {
public:
    using Recorder::Recorder;
    using Recorder::SetUpdating;
};

TEST_F(Lifecycle, UpdatesSwitchedOffAndOnKeepCreationOrder) {
    GameObject* go = GameObject::Create("a");
    auto* a = go->AddComponent<Pausing>("A");
    auto* b = go->AddComponent<Pausing>("B");
    auto* c = go->AddComponent<Pausing>("C");
    Frame();
    Take();
    // This switch governs Update alone: LateUpdate goes on for B and C.
    b->SetUpdating(false);
    c->SetUpdating(false);
    Frame();
    EXPECT_EQ(Take(), (Lines{"A.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}));
    // C, back on, runs; in its update it wakes A, whose turn has passed: A runs from the next frame.
    a->SetUpdating(false);
    c->SetUpdating(true);
    c->onUpdate = [a] { a->SetUpdating(true); };
    Frame();
    EXPECT_EQ(Take(), (Lines{"C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}));
    // B comes back between A and C although it was switched on last, because its place depends on
    // creation and not on when it was switched on.
    b->SetUpdating(true);
    Frame();
    EXPECT_EQ(Take(),
              (Lines{"A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}));
}

TEST_F(Lifecycle, UpdateOfAnObjectSwitchedOnMidWalkRunsWhenItsTurnIsStillToCome) {
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    auto* a = first->AddComponent<Recorder>("A");
    second->AddComponent<Recorder>("B");
    Frame();
    second->SetActive(false);
    Frame();
    Take();
    // A's object was created first, so B's turn is still ahead when A switches it on, and B
    // updates in the same frame. It gets no second Start, having started in the first frame.
    a->onUpdate = [second] { second->SetActive(true); };
    Frame();
    EXPECT_EQ(Take(), (Lines{"A.Update", "B.OnEnable", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
    a->onUpdate = nullptr;
    first->SetActive(false);
    Frame();
    EXPECT_EQ(Take(), (Lines{"A.OnDisable", "B.Update", "B.LateUpdate"}));
    // Switched on between frames, A takes its old place ahead of B instead of joining at the end.
    first->SetActive(true);
    Frame();
    EXPECT_EQ(Take(), (Lines{"A.OnEnable", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}
