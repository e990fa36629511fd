// A box in the object's local space: the transform's position, rotation and scale (non-uniform
// too) all apply.
#pragma once

#include <cstdint>

#include "engine/math/Matrix4x4.h"
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(Vector3 center, Vector3 size) : center(center), size(size) {}

    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;

private:
    // The inverse of the world matrix, kept while no pose changes (a tap casts twice a frame).
    mutable std::uint64_t inverseVersion_ = ~std::uint64_t{0};
    mutable Matrix4x4 toLocal_;
    mutable bool flat_ = false;
};

}  // namespace engine
