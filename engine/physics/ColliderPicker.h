// Routes pointer presses and releases to the objects under them through their colliders: the
// press, release and "released over the object it was pressed on" callbacks of every component.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

class ColliderPicker : public WorldSystem {
public:
    /// Starts routing from the next frame on (input phase). Safe to call more than once.
    static void Install();

    /// The object of the nearest collider under the pixel, seen by the main camera; null if none.
    static GameObject* Pick(Vector2 screenPixels);

    void OnFrame(FramePhase phase, const FrameTime& time) override;
    void OnWorldReset() override;

private:
    ColliderPicker() = default;
    static ColliderPicker& Get();
    void Press(Vector2 screenPixels);
    void Release(Vector2 screenPixels);

    Ref<GameObject> pressed_;
};

}  // namespace engine
