// The frame loop, lifecycle bookkeeping and deferred destruction.
#include "engine/core/World.h"

#include <algorithm>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"

namespace engine {

namespace {
// Drives objects through their lifecycle and the frame. `owned_` holds the objects, while
// `components_` and `objectOrder_` only point into them. Changes of activity, parent or enabled
// state end in ApplyActivation, which calls Awake, OnEnable and OnDisable as the state requires
// and queues components for Start. RunStarts passes started components on to the per-frame lists
// that RunUpdates walks. Destruction requests wait for FlushDestroys, late in Step, and
// ConstructionScope holds back the create steps until a whole tree stands.
World* instance = nullptr;

// Calls `visit` on every element of `list` as it is now, whatever the visits do to the list.
template <class List, class Pick, class Visit>
void ForEachOfSnapshot(const List& list, Pick pick, Visit visit) {
    using Item = decltype(pick(*list.begin()));
    constexpr std::size_t kOnStack = 16;
    Item onStack[kOnStack];
    std::vector<Item> onHeap;
    Item* items = onStack;
    if (list.size() > kOnStack) {
        onHeap.resize(list.size());
        items = onHeap.data();
    }
    std::size_t n = 0;
    // The copy is complete before the first visit, so a visit may make `list` reallocate. Elements
    // added meanwhile are not visited.
    for (const auto& element : list) items[n++] = pick(element);
    for (std::size_t i = 0; i < n; ++i) visit(items[i]);
}
}  // namespace

// Rises when a component is added or asked to be destroyed, and when an object is re-parented or
// removed.
std::uint64_t World::structureVersion_ = 0;

World::World() = default;

namespace {
// Built on first use, so that static initialisers of any file may register.
std::vector<void (*)()>& ResetHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}
}  // namespace

World& World::Get() {
    if (instance == nullptr)
        instance = new World();  // lives for the process
    return *instance;
}

void World::Reset() {
    World& w = Get();
    // Free everything without callbacks: tests want a clean slate, not a scene unload.
    w.components_.clear();
    w.readyToStart_ = {};
    w.updaters_ = {};
    w.lateUpdaters_ = {};
    w.pendingCreate_.clear();
    w.pendingDestroyObjects_.clear();
    w.pendingDestroyComponents_.clear();
    w.objectOrder_.clear();
    w.owned_.clear();
    w.constructionDepth_ = 0;
    w.componentsDirty_ = false;
    w.frame_ = {};
    w.time_ = w.unscaledTime_ = 0;
    w.timeScale_ = w.pendingTimeScale_ = 1;
    w.frameCount_ = 0;
    w.activeScene_ = 0;
    w.maximumDeltaTime = 1.0f / 3.0f;
    Scheduler::Get().Clear();
    SceneManager::Get().Clear();
    Input::Reset();
    // Systems stay registered across a reset and are only told of it; one registered for two
    // phases is told twice.
    for (auto& [phase, system] : w.systems_) system->OnWorldReset();
}

// Goes further than Reset: quit and focus state return to their defaults too, then the registered
// hooks run in order of registration. Hooks stay in the list and run again on the next call.
void World::ResetProcess() {
    Reset();
    Application::ResetQuit();
    Application::SetFocused(true);
    for (void (*reset)() : ResetHooks()) reset();
}

// The constant result lets the initialiser of a static variable do the registering.
bool World::ResetsWith(void (*reset)()) {
    ResetHooks().push_back(reset);
    return true;
}

void World::ReportException(const char* what, const char* message) {
    std::string line = std::string("Exception in ") + what;
    if (message != nullptr)
        line += std::string(": ") + message;
    Log::Error(line);
}

void World::AddSystem(FramePhase phase, WorldSystem* system) {
    // Only the same pair of phase and system is a duplicate, so one system may serve several
    // phases. Within a phase, systems run in the order they were added.
    for (auto& entry : systems_) {
        if (entry.first == phase && entry.second == system)
            return;
    }
    systems_.emplace_back(phase, system);
}

void World::SetTimeScale(float scale) {
    // Negative values and NaN fail this test and leave the scale as it was; 0 is accepted and
    // stops scaled time.
    if (scale >= 0)
        pendingTimeScale_ = scale;
}

void World::RunSystems(FramePhase phase) {
    for (auto& [p, system] : systems_) {
        if (p == phase)
            system->OnFrame(phase, frame_);
    }
}

void World::Step(float realDeltaSeconds) {
    realDeltaSeconds = std::max(0.0f, realDeltaSeconds);
    // Taken over once per step, so a scale set by a callback cannot give two parts of one frame
    // different speeds.
    timeScale_ = pendingTimeScale_;
    frame_.unscaledDeltaTime = realDeltaSeconds;
    // The cap applies before the scale, and only to scaled time. With a maximum of 1/3 and a scale
    // of 2, a real 0.5 s gives a deltaTime of about 0.67 and an unscaled 0.5.
    frame_.deltaTime = std::min(realDeltaSeconds, maximumDeltaTime) * timeScale_;
    time_ += frame_.deltaTime;
    unscaledTime_ += realDeltaSeconds;
    ++frameCount_;

    Input::BeginFrame();
    RunSystems(FramePhase::Input);
    // Before the updates, so a component gets its first Update in the same frame as its Start.
    RunStarts();
    RunUpdates(false);
    RunSystems(FramePhase::AfterUpdate);
    Scheduler::Get().Run(time_, unscaledTime_);
    RunSystems(FramePhase::Physics);
    RunUpdates(true);
    RunSystems(FramePhase::AfterLate);
    // After the update walks and before scene changes, so objects asked to go this frame are gone
    // when a pending scene is processed.
    FlushDestroys();
    SceneManager::Get().ProcessPending();
    RunSystems(FramePhase::EndOfFrame);
}

GameObject* World::CreateObject(std::string name) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    raw->sceneIndex_ = activeScene_;
    owned_.push_back(std::move(object));
    // Creation order is kept here because `owned_` loses it: Remove swaps the last object into the
    // freed place.
    objectOrder_.push_back(raw);
    return raw;
}

std::vector<GameObject*> World::RootObjects(int sceneIndex) const {
    std::vector<GameObject*> roots;
    for (GameObject* o : objectOrder_) {
        // Null entries are objects removed since the last compaction in FlushDestroys.
        if (o != nullptr && o->transform().parent() == nullptr && o->sceneIndex_ == sceneIndex)
            roots.push_back(o);
    }
    return roots;
}

World::ConstructionScope::ConstructionScope() {
    ++World::Get().constructionDepth_;
}

World::ConstructionScope::~ConstructionScope() {
    World& w = World::Get();
    // Only the outermost scope runs the steps. A factory that instantiates another template takes
    // the depth 1, 2, 1, 0, and nothing wakes until the 0.
    if (--w.constructionDepth_ == 0)
        w.RunCreateSteps();
}

void World::RunCreateSteps() {
    // Creation steps may build more objects; keep going until nothing waits.
    while (!pendingCreate_.empty()) {
        std::vector<Ref<Component>> batch;
        // Swapped out because activations may add to `pendingCreate_` while the batch is walked.
        // The depth is 0 by now, so a template instantiated from an Awake finishes its own create
        // steps before that call returns.
        batch.swap(pendingCreate_);
        for (auto& ref : batch) {
            if (Component* c = ref.get())
                c->pendingCreate_ = false;
        }
        for (auto& ref : batch) {
            if (Component* c = ref.get())
                ApplyActivation(*c);
        }
    }
}

void World::OnComponentAdded(Component& component) {
    ++structureVersion_;
    // Remembers the slot, so destruction can clear it without a search; FlushDestroys renumbers
    // when it compacts.
    component.registryIndex_ = components_.size();
    components_.push_back(&component);
    if (constructionDepth_ > 0) {
        pendingCreate_.emplace_back(&component);
        component.pendingCreate_ = true;
    } else {
        ApplyActivation(component);
    }
}

// Brings the callbacks in line with the current state, and does nothing when they already match,
// so callers may repeat it freely. Each flag is set before its callback runs: a callback that
// leads back here does not trigger itself again.
void World::ApplyActivation(Component& c) {
    if (c.destroyRequested())
        return;
    GameObject& go = c.gameObject();
    // While a tree is being built, an unawoken component is only queued, and `pendingCreate_`
    // keeps it from being queued twice.
    if (constructionDepth_ > 0 && !c.awoken_) {
        if (!c.pendingCreate_) {
            pendingCreate_.emplace_back(&c);
            c.pendingCreate_ = true;
        }
        return;
    }
    // Awake asks only for an active object: a disabled component is awoken too, but gets no
    // OnEnable or Start.
    if (go.activeInHierarchy() && !c.awoken_) {
        c.awoken_ = true;
        Guard("Awake", [&] { c.Awake(); });
    }
    if (!c.awoken_)
        return;
    // Worked out after Awake, which may itself have disabled the component or deactivated the
    // object.
    bool shouldBeEnabled = go.activeInHierarchy() && c.enabled_;
    if (shouldBeEnabled && !c.started_)
        QueueStart(c);
    if (shouldBeEnabled && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        Guard("OnEnable", [&] { c.OnEnable(); });
        // Back on after a pause: into the per-frame lists again, in its place.
        if (c.started_) {
            Enlist(c, false);
            Enlist(c, true);
        }
    } else if (!shouldBeEnabled && c.enabledCalled_) {
        // The per-frame lists are left alone here; RunUpdates skips the component and drops its
        // entry after the walk.
        c.enabledCalled_ = false;
        Guard("OnDisable", [&] { c.OnDisable(); });
    }
}

void World::RefreshActive(GameObject& object, bool parentActive) {
    bool nowActive = parentActive && object.activeSelf_;
    // Every object's state follows its parent's: one that keeps its state keeps its subtree's.
    if (nowActive == object.activeInHierarchy_)
        return;
    // Stored before anything is visited, since ApplyActivation reads it. Components of this object
    // come before those of its children, when switching off as well as on.
    object.activeInHierarchy_ = nowActive;
    if (!nowActive)
        Scheduler::Get().OnDeactivated(object);
    // Walk snapshots: hooks may add components and move children. Most objects have few of
    // either, so the snapshots live on the stack.
    ForEachOfSnapshot(
        object.components_, [&](const std::unique_ptr<Component>& c) { return c.get(); },
        [&](Component* c) { ApplyActivation(*c); });
    ForEachOfSnapshot(
        object.transform_.children(), [](Transform* t) { return t; },
        [&](Transform* child) { RefreshActive(child->gameObject(), nowActive); });
}

void World::OnActiveChanged(GameObject& object) {
    Transform* parent = object.transform().parent();
    // A root has no parent to hold it back, so only its own flag counts.
    RefreshActive(object, parent == nullptr || parent->gameObject().activeInHierarchy());
}

void World::OnParentChanged(GameObject& object) {
    ++structureVersion_;
    Transform* parent = object.transform().parent();
    // The whole subtree joins the new parent's scene; an object detached to the root keeps the
    // scene it had.
    if (parent != nullptr)
        SetScene(object, parent->gameObject().sceneIndex_);
    OnActiveChanged(object);
}

void World::SetScene(GameObject& object, int sceneIndex) {
    object.sceneIndex_ = sceneIndex;
    for (Transform* child : object.transform().children()) SetScene(child->gameObject(), sceneIndex);
}

void World::OnComponentEnabledChanged(Component& component) {
    ApplyActivation(component);
}

void World::InsertInCreationOrder(OrderedList& list, Component& c) {
    std::vector<Ref<Component>>& entries = list.entries;
    std::size_t index = entries.size();
    // Mostly the newest component: its place is the end.
    Component* last = entries.empty() ? nullptr : entries.back().get();
    if (entries.empty() || (last != nullptr && last->instanceId() < c.instanceId())) {
        entries.emplace_back(&c);
    } else {
        auto at = std::upper_bound(entries.begin(), entries.end(), c.instanceId(),
                                   [](std::uint64_t id, const Ref<Component>& r) {
                                       Component* other = r.get();
                                       return other != nullptr && id < other->instanceId();
                                   });
        // Taken before the insert, which invalidates `at`. With the walk at 3, an insert at 1
        // pushes the current entry to 4, so the walk moves to 4 as well and does not run that
        // entry twice. An insert beyond the walk is reached in the same pass.
        index = static_cast<std::size_t>(at - entries.begin());
        entries.insert(at, Ref<Component>(&c));
    }
    // An entry behind the walk's position has had its turn this frame (this one did, idle or not
    // ready): it waits for the next frame, as it would in a walk over every component.
    if (list.walking && index <= list.walk)
        ++list.walk;
}

bool World::ReadyToStart(const Component& c) {
    return !c.started_ && c.awoken_ && c.enabled_ && !c.destroyRequested() &&
           c.gameObject().activeInHierarchy();
}

void World::QueueStart(Component& c) {
    // One entry at most: the flag stays set until RunStarts drops the entry.
    if (c.queuedToStart_)
        return;
    c.queuedToStart_ = true;
    InsertInCreationOrder(readyToStart_, c);
}

void World::RunStarts() {
    OrderedList& list = readyToStart_;
    if (list.entries.empty())
        return;
    // Creation order, and not a snapshot: objects built during a Start (a level being spawned)
    // start in this frame too.
    list.walking = true;
    for (list.walk = 0; list.walk < list.entries.size(); ++list.walk) {
        Component* c = list.entries[list.walk].get();
        if (c == nullptr || !ReadyToStart(*c))
            continue;
        // Set before the call, so a component switched off and on within its own Start goes
        // straight to the per-frame lists and is not started again. The Enlist calls below then
        // find it listed.
        c->started_ = true;
        Guard("Start", [&] { c->Start(); });
        // Only started components can update: the per-frame lists hold nothing else, kept in
        // creation order.
        Enlist(*c, false);
        Enlist(*c, true);
    }
    list.walking = false;
    // Whoever is not ready now is queued again by the activation that makes it ready.
    std::erase_if(list.entries, [](const Ref<Component>& r) {
        Component* c = r.get();
        if (c == nullptr)
            return true;
        // Still ready means its turn was missed: it was inserted behind the walk, or became ready
        // after being passed over. It keeps its place for the next frame.
        if (ReadyToStart(*c))
            return false;
        // Without this, QueueStart would take the component for queued and it would never start.
        c->queuedToStart_ = false;
        return true;
    });
}

// Asked on every walk, not just on entry, so a component that stops wanting updates, is disabled
// or is to be destroyed is skipped from then on.
bool World::Runs(const Component& c, bool late) {
    return (late ? c.wantsLateUpdate_ : c.wantsUpdate_) && c.started_ && c.enabled_ &&
           !c.destroyRequested() && c.gameObject().activeInHierarchy();
}

void World::Enlist(Component& c, bool late) {
    bool& listed = late ? c.inLateUpdaters_ : c.inUpdaters_;
    // The flag keeps a component from being listed, and so updated, twice per frame. One that has
    // not started is turned away and comes in through RunStarts.
    if (listed || !Runs(c, late))
        return;
    InsertInCreationOrder(late ? lateUpdaters_ : updaters_, c);
    listed = true;
}

void World::ResumeUpdates(Component& c) {
    Enlist(c, false);
}

void World::ResumeLateUpdates(Component& c) {
    Enlist(c, true);
}

void World::RunUpdates(bool late) {
    OrderedList& list = late ? lateUpdaters_ : updaters_;
    bool trim = false;
    // Only starts add new components, and they ran before the walk; Enlist keeps the position.
    list.walking = true;
    // An index rather than an iterator, compared with the current size each time, because an
    // update may enlist other components and reallocate the entries.
    for (list.walk = 0; list.walk < list.entries.size(); ++list.walk) {
        Component* c = list.entries[list.walk].get();
        if (c == nullptr || !Runs(*c, late)) {
            trim = true;
            continue;
        }
        if (late) {
            Guard("LateUpdate", [&] { c->LateUpdate(); });
        } else {
            Guard("Update", [&] { c->Update(); });
        }
    }
    list.walking = false;
    if (trim) {
        std::erase_if(list.entries, [late](const Ref<Component>& r) {
            Component* c = r.get();
            if (c == nullptr)
                return true;
            // Asked again because a later callback may have revived a skipped component. Its flag
            // was still set, so Enlist added nothing, and this entry has to stay.
            if (Runs(*c, late))
                return false;
            (late ? c->inLateUpdaters_ : c->inUpdaters_) = false;
            return true;
        });
    }
}

void World::RequestDestroy(GameObject& object) {
    // Repeated requests are dropped. The object stays alive until the next flush.
    if (object.destroyRequested_)
        return;
    object.destroyRequested_ = true;
    pendingDestroyObjects_.emplace_back(&object);
}

void World::RequestDestroy(Component& component) {
    if (component.destroyRequested_)
        return;
    ++structureVersion_;
    component.destroyRequested_ = true;
    pendingDestroyComponents_.emplace_back(&component);
}

void World::FlushDestroys() {
    // OnDisable and OnDestroy may ask for more destruction; those requests land in the emptied
    // lists and are handled by another round.
    while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(pendingDestroyComponents_);
        for (auto& ref : components) {
            Component* c = ref.get();
            if (c == nullptr)
                continue;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                Guard("OnDisable", [&] { c->OnDisable(); });
            }
            // A component that was never awoken, such as one on an object that was never active,
            // gets no OnDestroy.
            if (c->awoken_)
                Guard("OnDestroy", [&] { c->OnDestroy(); });
            // Must come before the erase below, which frees the component and with it the index.
            components_[c->registryIndex_] = nullptr;
            componentsDirty_ = true;
            auto& list = c->gameObject().components_;
            list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }),
                       list.end());
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(pendingDestroyObjects_);
        for (auto& ref : objects) {
            // Null when the object already went with an ancestor earlier in the batch.
            if (GameObject* o = ref.get())
                DestroyNow(*o);
        }
    }
    // Done once after all rounds, so slot numbers hold while components are being removed. Slots
    // [A, null, C] become [A, C], and C's index goes from 2 to 1.
    if (componentsDirty_) {
        std::vector<Component*> compact;
        compact.reserve(components_.size());
        for (Component* c : components_) {
            if (c == nullptr)
                continue;
            c->registryIndex_ = compact.size();
            compact.push_back(c);
        }
        components_.swap(compact);
        objectOrder_.erase(std::remove(objectOrder_.begin(), objectOrder_.end(), nullptr),
                           objectOrder_.end());
        componentsDirty_ = false;
    }
}

void World::DestroyNow(GameObject& object) {
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        o->destroyRequested_ = true;
        auto& children = o->transform().children();
        // Pushed in reverse so that the first child is popped first: `subtree` lists parents
        // before children, and siblings in order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    // Two passes: every enabled component in the subtree gets OnDisable before the first
    // OnDestroy, and nothing is freed until both are through, so the callbacks can still reach the
    // rest of the tree.
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                Guard("OnDisable", [&] { c->OnDisable(); });
            }
        }
    }
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            if (c->awoken_)
                Guard("OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    if (Transform* parent = object.transform().parent())
        parent->DetachChild(&object.transform());
    object.transform().parent_ = nullptr;
    ++Transform::poseVersion_;
    Remove(object);
}

void World::Remove(GameObject& object) {
    ++structureVersion_;
    for (Transform* child : object.transform().children()) {
        // Only the child's link is cut. Calling DetachChild would change the list being walked,
        // which is cleared as a whole after the loop.
        child->parent_ = nullptr;
        ++Transform::poseVersion_;
        Remove(child->gameObject());
    }
    object.transform().children_.clear();
    for (auto& c : object.components_) {
        // Clears the slot only if it still holds this very component.
        if (c->registryIndex_ < components_.size() && components_[c->registryIndex_] == c.get()) {
            components_[c->registryIndex_] = nullptr;
        }
    }
    componentsDirty_ = true;
    auto it = std::find(objectOrder_.begin(), objectOrder_.end(), &object);
    // Nulled in place, so the order and the other positions stand until FlushDestroys compacts the
    // list.
    if (it != objectOrder_.end())
        *it = nullptr;
    auto owner = std::find_if(owned_.begin(), owned_.end(), [&](auto& p) { return p.get() == &object; });
    if (owner != owned_.end()) {
        std::swap(*owner, owned_.back());
        owned_.pop_back();  // frees the object; its references read null from here on
    }
}

void World::MarkDontDestroyOnLoad(GameObject& object) {
    // It has to become a root first: as a child it would be destroyed along with its parent's
    // scene. The index -1 then keeps DestroyScene from picking it for any scene numbered from 0.
    object.transform().SetParent(nullptr, true);
    SetScene(object, -1);
}

void World::DestroyScene(int sceneIndex) {
    // References rather than pointers, as callbacks run for one root may lead to another being
    // freed.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* root : RootObjects(sceneIndex)) roots.emplace_back(root);
    for (auto& ref : roots) {
        if (GameObject* root = ref.get())
            DestroyNow(*root);
    }
    // Carries out what those callbacks asked to destroy and compacts the lists that Remove left
    // with null entries.
    FlushDestroys();
}

}  // namespace engine
