// UI hit-testing and pointer event dispatch.
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Turns the frame's pointer events into enter, exit, down, up and click calls on components. For
// each event, Route hit-tests the root canvases, keeps the top hit as the target, updates the
// hover chain and then handles a press or release. Handlers are found by dynamic_cast on an
// object's components, and the search for down and click handlers climbs to the parents. State
// that outlives an event is held in Refs, because callbacks may destroy objects; data_ carries raw
// pointer copies of it for the callbacks.
template <class Handler>
bool HasHandler(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (!c->destroyRequested() && c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get()) != nullptr) {
            return true;
        }
    }
    return false;
}

/// The first object from `object` up the parent chain with an enabled handler of that kind.
template <class Handler>
GameObject* FindHandlerUp(GameObject* object) {
    for (Transform* t = object != nullptr ? &object->transform() : nullptr; t != nullptr; t = t->parent()) {
        if (HasHandler<Handler>(t->gameObject()))
            return &t->gameObject();
    }
    return nullptr;
}

/// Calls every enabled handler of that kind on the object; walks a snapshot, since a handler
/// may add, remove or destroy components.
template <class Handler, class Call>
void Send(GameObject* object, const char* what, Call call) {
    if (object == nullptr)
        return;
    std::vector<Ref<Component>> snapshot;
    for (const auto& c : object->components()) snapshot.emplace_back(c.get());
    for (const Ref<Component>& ref : snapshot) {
        Component* c = ref.get();
        // Checked again for each component, since a handler called earlier in this loop may have
        // destroyed or disabled a later one.
        if (c == nullptr || c->destroyRequested() || !c->isActiveAndEnabled())
            continue;
        if (auto* handler = dynamic_cast<Handler*>(c))
            World::Guard(what, [&] { call(*handler); });
    }
}

// A hit together with the canvas-level sort keys that OnTop needs; RaycastAll drops the keys once
// the order is settled.
struct Candidate {
    UiRaycastResult result;
    int group;  // 0 overlay, 1 screen-space camera, 2 world space
    float canvasDistance;
    std::uint64_t canvasId;
};

// Strict ordering for the sort: true when `a` lies in front of `b`. The group is compared first,
// so an overlay canvas with sortingOrder 0 still beats a camera canvas with sortingOrder 10.
bool OnTop(const Candidate& a, const Candidate& b) {
    if (a.group != b.group)
        return a.group < b.group;
    if (a.group == 2 && a.canvasDistance != b.canvasDistance)
        return a.canvasDistance < b.canvasDistance;
    if (a.result.sortingOrder != b.result.sortingOrder)
        return a.result.sortingOrder > b.result.sortingOrder;
    // Depth numbers restart in each canvas, so canvases that tie so far must be separated by id
    // first; otherwise their elements would interleave.
    if (a.canvasId != b.canvasId)
        return a.canvasId > b.canvasId;
    return a.result.depth > b.result.depth;
}

}  // namespace

EventSystem& EventSystem::Get() {
    static EventSystem* instance = new EventSystem();  // lives for the process, like every world system
    return *instance;
}

void EventSystem::Install() {
    World::Get().AddSystem(FramePhase::Input, &Get());
    UiSystem::Get();
}

bool EventSystem::IsPointerOverGameObject() {
    return Get().overUi_;
}

GameObject* EventSystem::currentTarget() {
    return Get().target_.get();
}

GameObject* EventSystem::pressedObject() {
    return Get().press_.get();
}

// Drops everything remembered about the old world's objects without sending exit or up events.
void EventSystem::OnWorldReset() {
    data_ = {};
    target_ = press_ = rawPress_ = nullptr;
    hovered_.clear();
    overUi_ = false;
}

std::vector<UiRaycastResult> EventSystem::RaycastAll(Vector2 screenPixels) {
    // The hit-tests below read transforms and rects, so pending layout has to be applied before
    // them.
    UiSystem::Get().LayoutIfNeeded();
    std::vector<Candidate> hits;
    for (Canvas* canvas : Canvas::RootCanvases()) {
        bool screenSpace = canvas->isScreenSpace();
        Camera* camera = screenSpace ? nullptr : canvas->eventCamera();
        // A world-space canvas without a camera has no ray to test with, so it yields no hits.
        if (!screenSpace && camera == nullptr)
            continue;
        // Elements of a screen-space canvas are positioned in pixels, so the ray starts at the
        // pixel itself and runs along z. Passing screenSpace as `anySide` below also accepts
        // elements at negative z, behind the ray's origin.
        Ray ray = screenSpace ? Ray{{screenPixels.x, screenPixels.y, 0}, {0, 0, 1}}
                              : camera->ScreenPointToRay(screenPixels);
        int group = canvas->renderMode == Canvas::RenderMode::ScreenSpaceOverlay ? 0 : (screenSpace ? 1 : 2);
        float canvasDistance =
            screenSpace ? 0
                        : Vector3::Distance(camera->transform().position(), canvas->transform().position());
        int depth = 0;
        for (Graphic* graphic : canvas->GraphicsInDrawOrder(true)) {
            // Counted before the hit-test, so depth is the 1-based place in the draw order, missed
            // graphics included. If the second and fifth graphics are hit, their depths are 2 and
            // 5, and the fifth comes first.
            ++depth;
            const RectTransform* rt = graphic->rectTransform();
            float distance = 0;
            if (rt == nullptr || !rt->IntersectRay(ray, screenSpace, &distance))
                continue;
            UiRaycastResult r;
            r.gameObject = &graphic->gameObject();
            r.graphic = graphic;
            r.canvas = canvas;
            r.distance = screenSpace ? 0 : distance;
            // IntersectRay reports a length in world units, while GetPoint takes a multiple of the
            // direction vector, hence the division by its magnitude.
            r.worldPosition = screenSpace
                                  ? Vector3{screenPixels.x, screenPixels.y, rt->transform().position().z}
                                  : ray.GetPoint(distance / ray.direction.magnitude());
            r.screenPosition = screenPixels;
            r.sortingOrder = canvas->sortingOrder;
            r.depth = depth;
            hits.push_back({r, group, canvasDistance, canvas->instanceId()});
        }
    }
    std::stable_sort(hits.begin(), hits.end(), OnTop);
    std::vector<UiRaycastResult> out;
    out.reserve(hits.size());
    for (const Candidate& c : hits) out.push_back(c.result);
    return out;
}

void EventSystem::OnFrame(FramePhase, const FrameTime&) {
    std::vector<PointerEvent> events = Input::frameEvents();  // a copy: callbacks may queue input
    for (const PointerEvent& event : events) Route(event);
}

// Refreshes the raw pointers that handlers see from the Refs. An object destroyed meanwhile reads
// as null, so this has to run again after the Refs change and before the next handlers are called.
void EventSystem::SyncData() {
    data_.pointerPress = press_.get();
    data_.rawPointerPress = rawPress_.get();
    data_.pointerEnter = target_.get();
}

void EventSystem::Route(const PointerEvent& event) {
    Input::SetCurrentPosition(event.position);
    // Has to come before the position is overwritten, since it needs the previous event's
    // position.
    data_.delta = event.position - data_.position;
    data_.position = event.position;
    std::vector<UiRaycastResult> hits = RaycastAll(event.position);
    data_.pointerCurrentRaycast = hits.empty() ? UiRaycastResult{} : hits.front();
    target_ = hits.empty() ? nullptr : hits.front().gameObject;
    overUi_ = !hits.empty();
    // Runs before the press or release, so an object that the pointer reaches with this very event
    // gets enter before down.
    UpdateHover();
    if (event.type == PointerEvent::Type::Down) {
        Press();
    } else if (event.type == PointerEvent::Type::Up) {
        Release();
    }
}

// Compares the target's parent chain with the previous one and notifies only the difference.
// Moving from child A to its sibling B under panel P sends exit to A and enter to B, while P,
// present in both chains, gets neither.
void EventSystem::UpdateHover() {
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = target_ ? &target_->transform() : nullptr; t != nullptr; t = t->parent()) {
        chain.emplace_back(&t->gameObject());
    }
    // The same front object counts as the same chain, so moves within one target send nothing.
    if (!chain.empty() && !hovered_.empty() && chain.front() == hovered_.front())
        return;
    auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& o) {
        return std::find(list.begin(), list.end(), o) != list.end();
    };
    std::vector<Ref<GameObject>> previous;
    previous.swap(hovered_);
    // During the exit calls pointerEnter still names the object being left; SyncData below
    // switches it to the new target before the enter calls.
    data_.pointerEnter = previous.empty() ? nullptr : previous.front().get();
    for (const Ref<GameObject>& old : previous) {
        if (old && !contains(chain, old)) {
            Send<IPointerExitHandler>(old.get(), "OnPointerExit", [&](auto& h) { h.OnPointerExit(data_); });
        }
    }
    SyncData();
    for (const Ref<GameObject>& entered : chain) {
        if (entered && !contains(previous, entered)) {
            Send<IPointerEnterHandler>(entered.get(), "OnPointerEnter",
                                       [&](auto& h) { h.OnPointerEnter(data_); });
        }
    }
    hovered_ = std::move(chain);
}

// Records the press and picks the object that takes it. The nearest down handler up the chain wins
// even when a click handler sits closer to the target; the click handler is only a fallback.
void EventSystem::Press() {
    data_.pressPosition = data_.position;
    data_.eligibleForClick = true;
    rawPress_ = target_;
    press_ = nullptr;
    SyncData();
    // Held as a Ref, so if OnPointerDown destroys the object, press_ ends up null instead of
    // dangling.
    Ref<GameObject> handler = FindHandlerUp<IPointerDownHandler>(target_.get());
    if (handler) {
        Send<IPointerDownHandler>(handler.get(), "OnPointerDown", [&](auto& h) { h.OnPointerDown(data_); });
    } else {
        // An element that only handles clicks still takes the press, so that it can be clicked.
        handler = FindHandlerUp<IPointerClickHandler>(target_.get());
    }
    press_ = handler;
    SyncData();
}

// Sends up to the object that took the press, then click if the pointer is still over it. A press
// taken by a child's down handler gives no click on a parent that handles only clicks, because the
// two objects differ.
void EventSystem::Release() {
    Ref<GameObject> pressed = press_;
    SyncData();
    if (pressed)
        Send<IPointerUpHandler>(pressed.get(), "OnPointerUp", [&](auto& h) { h.OnPointerUp(data_); });
    // Searched after OnPointerUp has run, so changes that callback made to the objects or their
    // handlers count.
    GameObject* clickHandler = FindHandlerUp<IPointerClickHandler>(target_.get());
    // The null test on `pressed` matters: over empty space with no press, both sides of the
    // comparison are null and would match. Handlers get data_ by reference, so one can clear
    // eligibleForClick to cancel the click.
    if (pressed && data_.eligibleForClick && clickHandler == pressed.get()) {
        Send<IPointerClickHandler>(pressed.get(), "OnPointerClick",
                                   [&](auto& h) { h.OnPointerClick(data_); });
    }
    // Cleared only after the callbacks, so pressedObject() still answers during up and click.
    press_ = rawPress_ = nullptr;
    data_.eligibleForClick = false;
    SyncData();
}

}  // namespace engine
