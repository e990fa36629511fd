// A capsule (a segment swept by a ball) along one local axis. The world radius follows the larger
// scale of the two other axes, the world height the scale of its own axis.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(Vector3 center, float radius, float height, int direction = 1)
        : center(center), radius(radius), height(height), direction(direction) {}

    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    /// End to end, caps included; a height below twice the radius makes a ball.
    float height = 2.0f;
    /// The local axis the capsule lies along: 0 x, 1 y, 2 z.
    int direction = 1;

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;

    /// The centres of the two end balls and their radius, in world space.
    void WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const;
};

}  // namespace engine
