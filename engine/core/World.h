// The one world of the running program: every object and component, the frame loop and its
// order, deferred destruction, and the engine systems (tweens, input routing, physics...) that
// hook into fixed phases of each frame.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;

/// Times of the frame being run, all in seconds.
struct FrameTime {
    float deltaTime = 0;          // scaled
    float unscaledDeltaTime = 0;  // real
};

enum class FramePhase {
    Input,        // pointer and key events are routed to the UI and to colliders
    AfterUpdate,  // tweens
    Physics,      // free bodies
    AfterLate,    // particles, animators and other presentation state
    EndOfFrame,   // after destruction and scene loads (before drawing)
};

/// An engine subsystem driven by the world. Systems live for the whole process.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnFrame(FramePhase phase, const FrameTime& time) = 0;
    /// The world was reset (tests): drop all state.
    virtual void OnWorldReset() {}
};

class World {
public:
    static World& Get();
    /// Destroys every object (no callbacks), clears clocks, scenes, calls and systems' state.
    static void Reset();
    /// Reset(), the application's quit and focus flags, then every module's reset hook: the
    /// process as it started, so tests can boot several games in one process.
    static void ResetProcess();
    /// Registers how a module puts back its process-wide state (its static fields) on
    /// ResetProcess. Called from a static initialiser beside that state; hooks run in
    /// registration order. Managers' static accessors need none: they are SingletonRefs.
    static bool ResetsWith(void (*reset)());

    /// Runs one frame of `realDeltaSeconds` real time.
    void Step(float realDeltaSeconds);

    void AddSystem(FramePhase phase, WorldSystem* system);

    // Clocks (see Time for the public accessors).
    float deltaTime() const { return frame_.deltaTime; }
    float unscaledDeltaTime() const { return frame_.unscaledDeltaTime; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    /// The value last set; the running frame uses the one in force when it began.
    float timeScale() const { return pendingTimeScale_; }
    /// Takes effect from the next frame; negative values are ignored.
    void SetTimeScale(float scale);
    std::int64_t frameCount() const { return frameCount_; }
    float maximumDeltaTime = 1.0f / 3.0f;

    /// Counts every change of which components sit where: one added or asked to be destroyed, an
    /// object re-parented or removed. A lookup up the hierarchy made at the same count still holds.
    static std::uint64_t structureVersion() { return structureVersion_; }

    // Object registry.
    const std::vector<GameObject*>& objects() const { return objectOrder_; }
    std::vector<GameObject*> RootObjects(int sceneIndex) const;
    int activeScene() const { return activeScene_; }
    void SetActiveScene(int index) { activeScene_ = index; }

    /// While a construction scope is open, create and enable steps wait until the outermost scope
    /// closes, so a factory can build and wire a whole tree first.
    class ConstructionScope {
    public:
        ConstructionScope();
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;
    };

    // Called by GameObject, Transform and Component.
    GameObject* CreateObject(std::string name);
    void OnComponentAdded(Component& component);
    void OnActiveChanged(GameObject& object);
    void OnParentChanged(GameObject& object);
    void OnComponentEnabledChanged(Component& component);
    /// A started component wants its Update again (Component::SetUpdating).
    void ResumeUpdates(Component& component);
    void ResumeLateUpdates(Component& component);
    void RequestDestroy(GameObject& object);
    void RequestDestroy(Component& component);
    void DestroyNow(GameObject& object);
    void MarkDontDestroyOnLoad(GameObject& object);
    /// Destroys at once every object owned by that scene (scene unload).
    void DestroyScene(int sceneIndex);

    /// Runs a hook, catching what it throws so that no exception crosses a component hook.
    template <class Hook>
    static void Guard(const char* what, Hook&& hook) {
        try {
            hook();
        } catch (const std::exception& e) {
            ReportException(what, e.what());
        } catch (...) {
            ReportException(what, nullptr);
        }
    }
    static void ReportException(const char* what, const char* message);

private:
    World();
    void RefreshActive(GameObject& object, bool parentActive);
    static void SetScene(GameObject& object, int sceneIndex);
    void RunCreateSteps();
    void ApplyActivation(Component& component);
    void RunStarts();
    void QueueStart(Component& c);
    struct OrderedList;
    static void InsertInCreationOrder(OrderedList& list, Component& c);
    static bool ReadyToStart(const Component& c);
    void RunUpdates(bool late);
    /// Puts `c` back into the (late) update list when it qualifies and is not there.
    void Enlist(Component& c, bool late);
    static bool Runs(const Component& c, bool late);
    void FlushDestroys();
    void Remove(GameObject& object);
    void RunSystems(FramePhase phase);

    static std::uint64_t structureVersion_;
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> objectOrder_;
    std::vector<Component*> components_;  // creation order; null where removed
    std::vector<Ref<Component>> pendingCreate_;
    /// Components in creation order, walked by index; entries put in during a walk behind its
    /// position move the position on, so the walk neither repeats nor skips one.
    struct OrderedList {
        std::vector<Ref<Component>> entries;
        std::size_t walk = 0;  // the entry being run
        bool walking = false;
    };
    /// Components that became ready to start (awake, enabled, active) since the last starts.
    OrderedList readyToStart_;
    /// Components whose (late) update runs each frame: started, enabled, on an active object and
    /// wanting the call. Entries that stop qualifying are trimmed after a walk; ones that qualify
    /// again are put back in their place.
    OrderedList updaters_;
    OrderedList lateUpdaters_;
    std::vector<Ref<GameObject>> pendingDestroyObjects_;
    std::vector<Ref<Component>> pendingDestroyComponents_;
    std::vector<std::pair<FramePhase, WorldSystem*>> systems_;
    int constructionDepth_ = 0;
    bool componentsDirty_ = false;
    FrameTime frame_;
    double time_ = 0;
    double unscaledTime_ = 0;
    float timeScale_ = 1;
    float pendingTimeScale_ = 1;
    std::int64_t frameCount_ = 0;
    int activeScene_ = 0;
};

}  // namespace engine
