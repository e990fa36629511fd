// Scene loading: unload the active scene (keeping objects marked to survive), then build.
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Requests are only recorded by LoadScene and LoadSceneAsync; ProcessPending carries them out
// later through Perform, while LoadSceneNow calls Perform directly. Perform tears down the old
// scene, tells the unload listeners, switches the active index, runs the builder and tells the
// load listeners. A direct request goes ahead of the background queue, which advances one
// operation at a time from the front.
constexpr float kAsyncProgressPerFrame = 0.3f;
}

SceneManager& SceneManager::Get() {
    static SceneManager manager;
    return manager;
}

// Registering an index again replaces its name and builder.
void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    scenes_[buildIndex] = {std::move(name), std::move(builder)};
}

bool SceneManager::Has(int buildIndex) const {
    return scenes_.count(buildIndex) > 0;
}

std::string SceneManager::NameOf(int buildIndex) const {
    auto it = scenes_.find(buildIndex);
    return it == scenes_.end() ? std::string{} : it->second.name;
}

int SceneManager::activeScene() const {
    return World::Get().activeScene();
}

void SceneManager::LoadScene(int buildIndex) {
    if (!Has(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded: not registered");
        return;
    }
    // One slot holds the request, so the last of several calls before processing wins.
    pendingLoad_ = buildIndex;
}

void SceneManager::LoadSceneNow(int buildIndex) {
    if (!Has(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded: not registered");
        return;
    }
    Perform(buildIndex);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneIndex = buildIndex;
    if (!Has(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded: not registered");
        // The failed operation is finished at once and never queued, so code waiting on isDone
        // does not hang.
        op->isDone = true;
        return op;
    }
    async_.push_back(op);
    return op;
}

bool SceneManager::loadPending() const {
    return pendingLoad_ >= 0 || !async_.empty();
}

std::uint64_t SceneManager::OnSceneUnloaded(std::function<void(int)> listener) {
    // Both lists draw ids from one counter, so an id names a single listener and RemoveListener
    // can search both.
    unloaded_.push_back({++nextListener_, std::move(listener)});
    return nextListener_;
}

std::uint64_t SceneManager::OnSceneLoaded(std::function<void(int)> listener) {
    loaded_.push_back({++nextListener_, std::move(listener)});
    return nextListener_;
}

void SceneManager::RemoveListener(std::uint64_t id) {
    std::erase_if(unloaded_, [id](const Listener& l) { return l.id == id; });
    std::erase_if(loaded_, [id](const Listener& l) { return l.id == id; });
}

void SceneManager::ProcessPending() {
    if (pendingLoad_ >= 0) {
        int index = pendingLoad_;
        // Cleared before the load, so a LoadScene made by the builder or a listener is kept for
        // the next pass.
        pendingLoad_ = -1;
        Perform(index);
        return;
    }
    if (async_.empty())
        return;
    auto op = async_.front();
    // Progress reads 0.3, 0.6, then 0.9, so activation comes on the third pass at the earliest. An
    // operation with activation switched off holds back those queued behind it.
    op->progress = std::min(0.9f, op->progress + kAsyncProgressPerFrame);
    if (op->progress >= 0.9f && op->allowSceneActivation) {
        async_.erase(async_.begin());
        Perform(op->sceneIndex);
        op->progress = 1.0f;
        // Set after Perform, so whoever sees isDone finds the builder already run.
        op->isDone = true;
    }
}

void SceneManager::Perform(int buildIndex) {
    World& world = World::Get();
    int previous = world.activeScene();
    world.DestroyScene(previous);
    // Calls and routines of destroyed owners go before any listener runs.
    Scheduler::Get().Purge();
    // Iterating a copy lets a listener add or remove listeners; such changes take effect from the
    // next load.
    std::vector<Listener> unloaded = unloaded_;
    for (auto& listener : unloaded) listener.call(previous);
    world.SetActiveScene(buildIndex);
    {
        World::ConstructionScope scope;
        // Indexing would insert an empty entry for an unknown number; load requests check Has
        // first, and entries are never removed.
        World::Guard("scene builder", scenes_[buildIndex].builder);
    }
    ++loadsPerformed_;
    std::vector<Listener> loaded = loaded_;
    for (auto& listener : loaded) listener.call(buildIndex);
}

// Registered scenes and listeners are kept.
void SceneManager::Clear() {
    pendingLoad_ = -1;
    async_.clear();
    loadsPerformed_ = 0;
}

}  // namespace engine
