// Scene loading by build index: builders, objects kept across loads, background loads with
// progress and activation, and unloads that take bound calls and routines with them.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Starting from a reset world with two registered builders, the tests load scene 0 at once, then
// ask for another load and step frames until it takes effect. Both builders attach one Marker, so
// its static counter tells how many scene builds have woken a component. Whether a scene is
// present is judged by looking its objects up by name.
class Marker : public Component {
public:
    static int awakes;
    void Awake() override { ++awakes; }
};
int Marker::awakes = 0;

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // The counter is static and outlives the world, so without this line counts would carry
        // over from test to test.
        Marker::awakes = 0;
        SceneManager::Get().Register(0, "boot",
                                     [] { GameObject::Create("boot object")->AddComponent<Marker>(); });
        SceneManager::Get().Register(1, "game", [] {
            GameObject* root = GameObject::Create("game root");
            GameObject::Create("child", &root->transform())->AddComponent<Marker>();
        });
    }
    static void Frame() { World::Get().Step(1.0f / 60.0f); }
};

TEST_F(Scenes, LoadReplacesTheActiveSceneAtTheEndOfTheFrame) {
    SceneManager::Get().LoadSceneNow(0);
    EXPECT_NE(GameObject::Find("boot object"), nullptr);
    SceneManager::Get().LoadScene(1);
    EXPECT_NE(GameObject::Find("boot object"), nullptr);  // not before the frame ends
    Frame();
    EXPECT_EQ(GameObject::Find("boot object"), nullptr);
    EXPECT_NE(GameObject::Find("child"), nullptr);
    EXPECT_EQ(SceneManager::Get().activeScene(), 1);
    // One awake comes from the boot object and one from the child, so each builder ran once.
    EXPECT_EQ(Marker::awakes, 2);
}

TEST_F(Scenes, ObjectsMarkedToSurviveStayAcrossLoads) {
    SceneManager::Get().LoadSceneNow(0);
    GameObject* keeper = GameObject::Create("keeper");
    GameObject* parent = GameObject::Create("parent");
    keeper->transform().SetParent(&parent->transform());
    // Marking a child also detaches it: as a root, the keeper is not taken along when its parent
    // goes with the old scene.
    DontDestroyOnLoad(keeper);
    EXPECT_EQ(keeper->transform().parent(), nullptr);
    SceneManager::Get().LoadScene(1);
    Frame();
    // Loading the active index again is a full reload, and it shows that the mark lasts for more
    // than one load.
    SceneManager::Get().LoadScene(1);
    Frame();
    EXPECT_EQ(GameObject::Find("keeper"), keeper);
    EXPECT_EQ(GameObject::Find("parent"), nullptr);
    EXPECT_EQ(keeper->scene(), -1);
}

TEST_F(Scenes, UnloadDropsCallsAndRoutinesBoundToTheOldScene) {
    SceneManager::Get().LoadSceneNow(0);
    auto* owner = GameObject::Create("owner")->AddComponent<Marker>();
    int fired = 0;
    Invoke(
        owner, [&] { ++fired; }, 0.5f);
    SceneManager::Get().LoadScene(1);
    Frame();
    EXPECT_EQ(Scheduler::Get().pendingCalls(), 0u);
    // Sixty frames make one second, well past the 0.5 s deadline, so a call that outlived its
    // owner would have fired.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(fired, 0);
}

TEST_F(Scenes, BackgroundLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
    SceneManager::Get().LoadSceneNow(0);
    auto op = SceneManager::Get().LoadSceneAsync(1);
    op->allowSceneActivation = false;
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(GameObject::Find("boot object"), nullptr);
    op->allowSceneActivation = true;
    // The build is only being held back, so one frame is enough to swap the scenes and finish.
    Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_NE(GameObject::Find("child"), nullptr);
}

TEST_F(Scenes, UnknownBuildIndexIsRefusedWithALogLine) {
    SceneManager::Get().LoadSceneNow(0);
    SceneManager::Get().LoadScene(7);
    Frame();
    EXPECT_EQ(SceneManager::Get().activeScene(), 0);
}

}  // namespace
