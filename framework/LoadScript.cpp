// Load-operation counting and the direct and background scene loaders.
#include "framework/LoadScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"
#include "framework/EventScript.h"
#include "framework/FadeScript.h"
#include "framework/SA.h"

namespace StandardAssets {

// Counts pending load operations and switches to scene 1 once the count falls to zero. LoadScript
// adds an operation of its own on waking, then on starting creates a Loader object carrying one of
// two loader components. That loader subscribes its Load to loadEnd as it wakes, so the last
// operation must be released after that: an empty loadEnd is not invoked. Load fades the screen
// and switches scene in the fade's callback. The count, progress and current instance are static
// and shared by all of these.
engine::SingletonRef<LoadScript> LoadScript::loadScript;
float LoadScript::loadProgress = 0;
int LoadScript::_loadOperation = 0;

[[maybe_unused]] const bool kResetsWithWorld = engine::World::ResetsWith(&LoadScript::ResetForTests);

void LoadScript::ResetForTests() {
    loadScript = nullptr;
    loadProgress = 0;
    _loadOperation = 0;
}

void LoadScript::Awake() {
    loadScript = this;
    AddLoadOperation(true, "LoadScript");
}

// A newer instance may have taken over loadScript by now, so only the registered one clears it.
void LoadScript::OnDestroy() {
    if (loadScript == this)
        loadScript = nullptr;
}

void LoadScript::Start() {
    CheckLoadType();
}

void LoadScript::CheckLoadType() {
    engine::GameObject* loader = engine::GameObject::Create("Loader");
    if (SA::Settings.loadSettings.loadingType == LoadingType::async) {
        loader->AddComponent<AsyncLoad>();
    } else {
        loader->AddComponent<DirectlyLoad>();
    }
}

// Counting works with no LoadScript alive; the check for the end then waits for a later call made
// while one exists.
void LoadScript::AddLoadOperation(bool add, const std::string& /*debug*/) {
    _loadOperation += add ? 1 : -1;
    if (loadScript != nullptr)
        loadScript->CheckLoadOperations();
}

void LoadScript::CheckLoadOperations() {
    // The count is not clamped: each call that leaves it at zero or below invokes loadEnd again,
    // so additions and releases must balance.
    if (_loadOperation <= 0 && !loadEnd.empty())
        loadEnd.Invoke();
}

void LoadScript::DirectlyLoad::Awake() {
    // The event can outlive this component, so the callback holds a Ref and tests it before use.
    engine::Ref<DirectlyLoad> self(this);
    if (loadScript != nullptr)
        loadScript->loadEnd.Add([self] {
            if (self)
                self->Load();
        });
    // A direct load has no background work to measure, so its progress reads complete from the
    // start.
    loadProgress = 1;
}

void LoadScript::DirectlyLoad::Start() {
    FadeScript::StartFade(false, nullptr);
}

void LoadScript::DirectlyLoad::Load() {
    FadeScript::StartFade(true, [] {
        SA::LoadScene(1);
        EventScript::LoadSceneFinished();
    });
}

void LoadScript::AsyncLoad::Awake() {
    engine::Log::Info("SA: Loading async");
    engine::Ref<AsyncLoad> self(this);
    if (loadScript != nullptr)
        loadScript->loadEnd.Add([self] {
            if (self)
                self->Load();
        });
}

void LoadScript::AsyncLoad::Start() {
    engine::Ref<AsyncLoad> self(this);
    FadeScript::StartFade(false, [self] {
        if (!self)
            return;
        engine::StartRoutine(self.get(), self->LoadYourAsyncScene());
        if (self->asyncLoad)
            self->asyncLoad->allowSceneActivation = false;
    });
}

engine::Routine LoadScript::AsyncLoad::LoadYourAsyncScene() {
    asyncLoad = engine::SceneManager::Get().LoadSceneAsync(1);
    // Activation is held back so that a finished background load does not replace the scene before
    // Load has faded the screen.
    asyncLoad->allowSceneActivation = false;
    while (!asyncLoad->isDone) co_await engine::WaitNextFrame{};
}

void LoadScript::AsyncLoad::LateUpdate() {
    if (asyncLoad)
        loadProgress = asyncLoad->progress / 0.9f;
}

void LoadScript::AsyncLoad::Load() {
    engine::Ref<AsyncLoad> self(this);
    FadeScript::StartFade(true, [self] {
        if (!self)
            return;
        // The background load may not have begun yet (all operations released before the first
        // fade-in ended): begin it now so that allowing activation has something to act on.
        if (!self->asyncLoad)
            self->asyncLoad = engine::SceneManager::Get().LoadSceneAsync(1);
        self->asyncLoad->allowSceneActivation = true;
        EventScript::LoadSceneFinished();
    });
}

}  // namespace StandardAssets
