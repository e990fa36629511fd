// What a ray query reports about the collider it hit.
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    /// Unit surface normal at the point, in world space, facing the ray's side.
    Vector3 normal;
    /// From the ray's origin to the point, in world units.
    float distance = 0;
};

}  // namespace engine
