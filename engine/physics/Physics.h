// Ray queries against every live collider (there is no collision simulation).
#pragma once

#include <optional>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Physics {
public:
    /// The "ignore ray" layer: its colliders are never hit by queries.
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int AllLayers = ~0;
    static constexpr float DefaultMaxDistance = Mathf::Infinity;

    /// Whether queries see trigger colliders (on by default).
    static inline bool queriesHitTriggers = true;

    /// The nearest hit on an enabled collider of an active object whose layer is in layerMask.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = DefaultMaxDistance,
                                             int layerMask = AllLayers);
    /// Every such hit (one per collider), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = DefaultMaxDistance,
                                              int layerMask = AllLayers);
};

}  // namespace engine
