// Press and release routing to collider objects, one pointer event at a time in arrival order.
#include "engine/physics/ColliderPicker.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

using Callback = void (Component::*)();

/// Callbacks may destroy, disable or add components: walk a snapshot and re-check each one.
void SendToComponents(GameObject& object, Callback callback, const char* what) {
    std::vector<Ref<Component>> snapshot;
    for (const auto& c : object.components()) snapshot.emplace_back(c.get());
    Ref<GameObject> target(&object);
    for (const Ref<Component>& ref : snapshot) {
        GameObject* alive = target.get();
        if (alive == nullptr || alive->destroyRequested() || !alive->activeInHierarchy())
            return;
        Component* c = ref.get();
        if (c == nullptr || c->destroyRequested() || !c->enabled())
            continue;
        World::Guard(what, [&] { (c->*callback)(); });
    }
}

}  // namespace

ColliderPicker& ColliderPicker::Get() {
    static ColliderPicker* instance = new ColliderPicker();  // lives for the process, like every system
    return *instance;
}

void ColliderPicker::Install() {
    World::Get().AddSystem(FramePhase::Input, &Get());
}

GameObject* ColliderPicker::Pick(Vector2 screenPixels) {
    Camera* camera = Camera::main();
    if (camera == nullptr)
        return nullptr;
    auto hit = Physics::Raycast(camera->ScreenPointToRay(screenPixels), camera->farClipPlane);
    return hit ? &hit->collider->gameObject() : nullptr;
}

void ColliderPicker::OnFrame(FramePhase phase, const FrameTime&) {
    if (phase != FramePhase::Input)
        return;
    // A copy: a callback may queue or reset input.
    std::vector<PointerEvent> events = Input::frameEvents();
    for (const PointerEvent& e : events) {
        if (e.type == PointerEvent::Type::Move)
            continue;
        Input::SetCurrentPosition(e.position);
        if (e.type == PointerEvent::Type::Down) {
            Press(e.position);
        } else {
            Release(e.position);
        }
    }
}

void ColliderPicker::Press(Vector2 screenPixels) {
    pressed_ = Pick(screenPixels);
    if (GameObject* object = pressed_.get())
        SendToComponents(*object, &Component::OnMouseDown, "OnMouseDown");
}

void ColliderPicker::Release(Vector2 screenPixels) {
    Ref<GameObject> pressed = pressed_;
    pressed_ = nullptr;
    GameObject* object = pressed.get();
    if (object == nullptr || object->destroyRequested())
        return;
    // Decided at the release, before any handler can move or hide the object.
    bool releasedOver = Pick(screenPixels) == object;
    SendToComponents(*object, &Component::OnMouseUp, "OnMouseUp");
    object = pressed.get();
    if (releasedOver && object != nullptr) {
        SendToComponents(*object, &Component::OnMouseUpAsButton, "OnMouseUpAsButton");
    }
}

void ColliderPicker::OnWorldReset() {
    pressed_ = nullptr;
}

}  // namespace engine
