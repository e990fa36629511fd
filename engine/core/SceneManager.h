// Scenes by build index: a registry of builders (code that creates a scene's objects), loading
// at once or in the background with progress and an activation switch.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A background scene load. Progress stops at 0.9 until activation is allowed.
class AsyncOperation {
public:
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    int sceneIndex = 0;
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    static SceneManager& Get();

    void Register(int buildIndex, std::string name, Builder builder);
    bool Has(int buildIndex) const;
    std::string NameOf(int buildIndex) const;
    int activeScene() const;

    /// Unloads the active scene and builds `buildIndex` at the end of this frame.
    void LoadScene(int buildIndex);
    /// Builds at once (boot and tests), outside the frame loop.
    void LoadSceneNow(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    /// Loads requested and not yet performed (a pending sync load, or a background one).
    bool loadPending() const;
    /// Called after a scene is unloaded (its objects are gone) and after one was built. The id
    /// removes the listener again; listeners outlive world resets.
    std::uint64_t OnSceneUnloaded(std::function<void(int)> listener);
    std::uint64_t OnSceneLoaded(std::function<void(int)> listener);
    void RemoveListener(std::uint64_t id);
    int loadsPerformed() const { return loadsPerformed_; }

    // Driven by the world.
    void ProcessPending();
    void Clear();

private:
    void Perform(int buildIndex);
    struct Entry {
        std::string name;
        Builder builder;
    };
    std::map<int, Entry> scenes_;
    int pendingLoad_ = -1;
    std::vector<std::shared_ptr<AsyncOperation>> async_;
    struct Listener {
        std::uint64_t id;
        std::function<void(int)> call;
    };
    std::vector<Listener> unloaded_;
    std::vector<Listener> loaded_;
    std::uint64_t nextListener_ = 0;
    int loadsPerformed_ = 0;
};

}  // namespace engine
