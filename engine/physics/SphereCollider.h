// A ball around a local centre; its radius grows with the largest axis of the object's world scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(Vector3 center, float radius) : center(center), radius(radius) {}

    Vector3 center{0, 0, 0};
    float radius = 0.5f;

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;

    Vector3 worldCenter() const;
    float worldRadius() const;
};

}  // namespace engine
