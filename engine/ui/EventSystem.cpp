// UI hit-testing and pointer event dispatch.
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Handlers called so far: any of them may change the UI, which a shared raycast must not outlive.
std::uint64_t handlerCalls = 0;

template <class Handler>
bool HasHandler(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (!c->destroyRequested() && c->isActiveAndEnabled() && ComponentCast<Handler>(c.get()) != nullptr) {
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
        if (c == nullptr || c->destroyRequested() || !c->isActiveAndEnabled())
            continue;
        if (auto* handler = ComponentCast<Handler>(c)) {
            ++handlerCalls;
            World::Guard(what, [&] { call(*handler); });
        }
    }
}

}  // namespace

struct EventSystem::Candidate {
    UiRaycastResult result;
    int group;  // 0 overlay, 1 screen-space camera, 2 world space
    float canvasDistance;
    std::uint64_t canvasId;
};

namespace {

bool OnTop(const EventSystem::Candidate& a, const EventSystem::Candidate& b) {
    if (a.group != b.group)
        return a.group < b.group;
    if (a.group == 2 && a.canvasDistance != b.canvasDistance)
        return a.canvasDistance < b.canvasDistance;
    if (a.result.sortingOrder != b.result.sortingOrder)
        return a.result.sortingOrder > b.result.sortingOrder;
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

void EventSystem::OnWorldReset() {
    data_ = {};
    sharedHits_.clear();
    sharedFrame_ = -1;
    target_ = press_ = rawPress_ = drag_ = nullptr;
    pointerDown_ = false;
    hovered_.clear();
    overUi_ = false;
}

// One object on the walk down a canvas tree. Its world matrix and rect are worked out on demand,
// top-down from its parent's, in the same order of operations as Transform::localToWorldMatrix
// and RectTransform::rect, so they equal what those give; each is computed at most once per walk
// and only on the way to an element that is hit-tested.
struct EventSystem::WalkFrame {
    const WalkFrame* parent = nullptr;
    const Transform* transform = nullptr;
    const RectTransform* rect = nullptr;  // null when the object has none
    mutable bool haveWorld = false;
    mutable bool haveRect = false;
    mutable Matrix4x4 world{};
    mutable Rect local{};

    const Matrix4x4& World() const {
        if (!haveWorld) {
            world = parent == nullptr ? transform->localToWorldMatrix()
                                      : parent->World() * Matrix4x4::TRS(transform->localPosition(),
                                                                         transform->localRotation(),
                                                                         transform->localScale());
            haveWorld = true;
        }
        return world;
    }
    /// The parent size a child's rect is laid out in: none when this object has no RectTransform.
    Vector2 SizeForChildren() const { return rect != nullptr ? LocalRect().size() : Vector2{}; }
    const Rect& LocalRect() const {
        if (!haveRect) {
            local = parent == nullptr ? rect->rect() : rect->RectIn(parent->SizeForChildren());
            haveRect = true;
        }
        return local;
    }
};

// The hit-test of one root canvas: walks its tree in drawing order (the order of
// Canvas::GraphicsInDrawOrder(true)) and tests each raycast target against the pointer's ray.
struct EventSystem::CanvasHitTest {
    struct CameraRay {
        const Camera* camera;
        Ray ray;
    };

    Canvas& canvas;
    Vector2 screenPixels;
    Camera* mainCamera;
    std::vector<CameraRay>& rays;  // one per camera, shared by every canvas of the query
    std::vector<Candidate>& hits;
    bool screenSpace = canvas.renderMode != Canvas::RenderMode::WorldSpace;
    int depth = 0;
    enum class RayState { Unknown, Ready, NoCamera } rayState = RayState::Unknown;
    Ray ray{};
    const Camera* camera = nullptr;
    std::optional<float> canvasDistance{};  // worked out at the canvas's first hit

    // The ray is cast only once the canvas turns out to hold a raycast target.
    bool PrepareRay() {
        if (rayState != RayState::Unknown)
            return rayState == RayState::Ready;
        rayState = RayState::Ready;
        if (screenSpace) {
            ray = {{screenPixels.x, screenPixels.y, 0}, {0, 0, 1}};
            return true;
        }
        camera = canvas.eventCamera(mainCamera);
        if (camera == nullptr) {
            rayState = RayState::NoCamera;
            return false;
        }
        auto known =
            std::find_if(rays.begin(), rays.end(), [&](const CameraRay& r) { return r.camera == camera; });
        if (known == rays.end())
            known = rays.insert(rays.end(), {camera, camera->ScreenPointToRay(screenPixels)});
        ray = known->ray;
        return true;
    }

    void Test(Graphic& graphic, const RectTransform* rt, const WalkFrame& frame) {
        ++depth;
        if (rt == nullptr || !PrepareRay())
            return;
        float distance = 0;
        if (!RectTransform::IntersectRay(frame.World(), frame.LocalRect(), ray, screenSpace, &distance))
            return;
        UiRaycastResult r;
        r.gameObject = &graphic.gameObject();
        r.graphic = &graphic;
        r.canvas = &canvas;
        r.distance = screenSpace ? 0 : distance;
        r.worldPosition = screenSpace ? Vector3{screenPixels.x, screenPixels.y, rt->transform().position().z}
                                      : ray.GetPoint(distance / ray.direction.magnitude());
        r.screenPosition = screenPixels;
        r.sortingOrder = canvas.sortingOrder;
        r.depth = depth;
        int group = canvas.renderMode == Canvas::RenderMode::ScreenSpaceOverlay ? 0 : (screenSpace ? 1 : 2);
        if (!screenSpace && !canvasDistance)
            canvasDistance = Vector3::Distance(camera->transform().position(), canvas.transform().position());
        hits.push_back({r, group, screenSpace ? 0 : *canvasDistance, canvas.instanceId()});
    }

    void Walk(const GameObject& object, const WalkFrame* parent) {
        if (!object.activeInHierarchy())
            return;
        const RectTransform* rt = nullptr;
        const Canvas* nested = nullptr;
        bool graphics = false;
        for (const auto& c : object.components()) {
            if (c->destroyRequested())
                continue;
            std::uint16_t kinds = c->kinds();
            if ((kinds & kKindRectTransform) != 0 && rt == nullptr)
                rt = static_cast<const RectTransform*>(c.get());
            if ((kinds & kKindCanvas) != 0 && nested == nullptr)
                nested = static_cast<const Canvas*>(c.get());
            if ((kinds & kKindCanvasGroup) != 0) {
                const auto* group = static_cast<const CanvasGroup*>(c.get());
                if (group->enabled() && !group->blocksRaycasts)
                    return;
            }
            graphics = graphics || (kinds & kKindGraphic) != 0;
        }
        // A disabled nested canvas hides its subtree; the root's own flag was checked by the caller.
        if (parent != nullptr && nested != nullptr && !nested->enabled())
            return;
        WalkFrame frame{parent, &object.transform(), rt};
        if (graphics) {
            for (const auto& c : object.components()) {
                if (c->destroyRequested() || (c->kinds() & kKindGraphic) == 0)
                    continue;
                auto* graphic = static_cast<Graphic*>(c.get());
                if (graphic->enabled() && graphic->raycastTarget)
                    Test(*graphic, rt, frame);
            }
        }
        for (const Transform* child : object.transform().children()) Walk(child->gameObject(), &frame);
    }
};

std::vector<UiRaycastResult> EventSystem::RaycastAll(Vector2 screenPixels) {
    UiSystem::Get().LayoutIfNeeded();
    // Canvases in any order: every hit carries its whole sort key, and no two hits tie.
    std::vector<Candidate> hits;
    std::vector<CanvasHitTest::CameraRay> rays;
    Camera* mainCamera = Camera::main();
    UiSystem::Get().ForEachLiveRoot([&](Canvas& canvas) {
        CanvasHitTest test{canvas, screenPixels, mainCamera, rays, hits};
        test.Walk(canvas.gameObject(), nullptr);
    });
    std::stable_sort(hits.begin(), hits.end(), OnTop);
    std::vector<UiRaycastResult> out;
    out.reserve(hits.size());
    for (const Candidate& c : hits) out.push_back(c.result);
    return out;
}

const std::vector<UiRaycastResult>& EventSystem::RaycastShared(Vector2 screenPixels) {
    EventSystem& self = Get();
    const std::int64_t frame = World::Get().frameCount();
    if (self.sharedFrame_ != frame || self.sharedCalls_ != handlerCalls ||
        !(self.sharedAt_ == screenPixels)) {
        self.sharedHits_ = RaycastAll(screenPixels);
        self.sharedAt_ = screenPixels;
        self.sharedFrame_ = frame;
        self.sharedCalls_ = handlerCalls;
    }
    return self.sharedHits_;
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
    data_.delta = event.position - data_.position;
    data_.position = event.position;
    const std::vector<UiRaycastResult>& hits = RaycastShared(event.position);
    data_.pointerCurrentRaycast = hits.empty() ? UiRaycastResult{} : hits.front();
    target_ = hits.empty() ? nullptr : hits.front().gameObject;
    overUi_ = !hits.empty();
    UpdateHover();
    if (event.type == PointerEvent::Type::Down) {
        Press();
    } else if (event.type == PointerEvent::Type::Up) {
        Release();
    } else {
        Move();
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

void EventSystem::Move() {
    if (!pointerDown_)
        return;
    if (!data_.dragging) {
        if ((data_.position - data_.pressPosition).magnitude() < kDragThresholdPixels)
            return;
        drag_ = FindHandlerUp<IDragHandler>(rawPress_.get());
        if (!drag_)
            return;
        data_.dragging = true;
        data_.eligibleForClick = false;
        Send<IDragHandler>(drag_.get(), "OnBeginDrag", [&](auto& h) { h.OnBeginDrag(data_); });
    }
    if (drag_)
        Send<IDragHandler>(drag_.get(), "OnDrag", [&](auto& h) { h.OnDrag(data_); });
}

void EventSystem::Press() {
    pointerDown_ = true;
    data_.dragging = false;
    drag_ = nullptr;
    data_.pressPosition = data_.position;
    data_.eligibleForClick = true;
    rawPress_ = target_;
    press_ = nullptr;
    SyncData();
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

void EventSystem::Release() {
    Ref<GameObject> pressed = press_;
    SyncData();
    if (pressed)
        Send<IPointerUpHandler>(pressed.get(), "OnPointerUp", [&](auto& h) { h.OnPointerUp(data_); });
    GameObject* clickHandler = FindHandlerUp<IPointerClickHandler>(target_.get());
    if (pressed && data_.eligibleForClick && clickHandler == pressed.get()) {
        Send<IPointerClickHandler>(pressed.get(), "OnPointerClick",
                                   [&](auto& h) { h.OnPointerClick(data_); });
    }
    if (data_.dragging && drag_)
        Send<IDragHandler>(drag_.get(), "OnEndDrag", [&](auto& h) { h.OnEndDrag(data_); });
    press_ = rawPress_ = drag_ = nullptr;
    pointerDown_ = false;
    data_.dragging = false;
    data_.eligibleForClick = false;
    SyncData();
}

}  // namespace engine
