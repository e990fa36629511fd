// Routes the frame's pointer events to UI elements: hit-tests the canvases, tracks the pointer's
// target and sends enter, exit, down, up and click to the handler interfaces.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiRaycastResult.h"

namespace engine {

class GameObject;

class EventSystem : public WorldSystem {
public:
    /// How far a pressed pointer moves before it drags instead of clicking.
    static constexpr float kDragThresholdPixels = 10;

    /// Starts routing in the input phase of every following frame. Safe to call more than once.
    static void Install();

    /// True when the pointer's target at the most recent routed event was a UI element. Not a
    /// fresh hit-test: it answers for the last event, up to a frame old.
    static bool IsPointerOverGameObject();
    /// The pointer's target (top hit) at the most recent routed event; null over empty space.
    static GameObject* currentTarget();
    /// The object that took the current press; null while the pointer is up.
    static GameObject* pressedObject();

    /// Every raycast target under the pixel, top-most first: screen-space canvases by
    /// sortingOrder (highest first), then later-drawn elements first; world-space canvases after
    /// them, nearest canvas first. Lays the canvases out first.
    static std::vector<UiRaycastResult> RaycastAll(Vector2 screenPixels);
    /// The same, taken from the routing of this frame's pointer event at that pixel when no
    /// handler has been called since (nothing can have changed the UI under it then); the list
    /// stays valid until the next pointer event or raycast through here.
    static const std::vector<UiRaycastResult>& RaycastShared(Vector2 screenPixels);

    void OnFrame(FramePhase phase, const FrameTime& time) override;
    void OnWorldReset() override;

    /// One hit with its sort key (RaycastAll's working list).
    struct Candidate;

private:
    struct WalkFrame;
    struct CanvasHitTest;
    EventSystem() = default;
    static EventSystem& Get();
    void Route(const PointerEvent& event);
    void UpdateHover();
    void Press();
    void Release();
    void Move();
    void SyncData();

    PointerEventData data_;
    Ref<GameObject> target_;
    Ref<GameObject> press_;
    Ref<GameObject> rawPress_;
    Ref<GameObject> drag_;
    bool pointerDown_ = false;
    /// The target and its ancestors, which have had enter and not yet exit.
    std::vector<Ref<GameObject>> hovered_;
    bool overUi_ = false;
    /// The hits of the last raycast through RaycastShared: where, in which frame, and how many
    /// handlers had been called by then.
    std::vector<UiRaycastResult> sharedHits_;
    Vector2 sharedAt_{0, 0};
    std::int64_t sharedFrame_ = -1;
    std::uint64_t sharedCalls_ = 0;
};

}  // namespace engine
