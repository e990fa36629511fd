// One vertex of a UI element's mesh, as mesh effects see and change it.
#pragma once

#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct UIVertex {
    /// In the element's local units (its rect's space).
    Vector3 position;
    Color32 color{255, 255, 255, 255};
    Vector2 uv0;
    /// Draws only the shape of the texture (its coverage) in `color`, as a drop shadow of a text
    /// whose glyph colours are baked into its texture must; otherwise the texture tinted by `color`.
    bool shapeOnly = false;
};

}  // namespace engine
