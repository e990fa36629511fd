// One UI element under a screen point, as the UI hit-test reports it.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

/// Pointers are valid for the moment of the query (or of the callback that carries the result).
struct UiRaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    /// The root canvas the element is drawn by.
    Canvas* canvas = nullptr;
    /// Along the camera ray for world-space canvases; 0 for screen-space ones.
    float distance = 0;
    Vector3 worldPosition;
    Vector2 screenPosition;
    int sortingOrder = 0;
    /// Draw order inside its canvas: higher is drawn later, on top.
    int depth = 0;
};

}  // namespace engine
