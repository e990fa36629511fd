// Base of the shapes that rays hit (pointer picking and ray queries). Colliders only answer ray
// tests: there is no collision response.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider : public Component {
public:
    ~Collider() override;

    /// Queries see triggers too unless Physics::queriesHitTriggers is off.
    bool isTrigger = false;

    /// The first entry of the ray into this shape within maxDistance, in world space. Pure
    /// geometry: ignores enabled, active and layer. A ray starting inside the shape misses it.
    virtual std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const = 0;

    /// Every collider alive, in creation order.
    static const std::vector<Collider*>& All();

protected:
    Collider();

    /// Distance along a unit direction at which the ray enters the ball; none when it misses,
    /// when the entry lies behind the origin, or when the origin is inside.
    static std::optional<float> SphereEntry(Vector3 origin, Vector3 direction, Vector3 center, float radius);
};

}  // namespace engine
