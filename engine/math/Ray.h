// A half-line in world space: the pointer's ray into the scene and the input of every ray query.
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;
    /// Queries normalise it; GetPoint uses it as given.
    Vector3 direction{0, 0, 1};

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
