// Ray against a scaled ball.
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

// Intersects a ray with the ball in world space. Raycast takes the centre and radius from the
// transform, leaves the intersection to SphereEntry, and builds the hit from the distance it
// returns.
Vector3 SphereCollider::worldCenter() const {
    return transform().TransformPoint(center);
}

float SphereCollider::worldRadius() const {
    Vector3 s = transform().lossyScale();
    // Absolute values keep mirrored scales positive: radius 0.5 under scale (1, -3, 2) gives 1.5.
    return std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

std::optional<RaycastHit> SphereCollider::Raycast(const Ray& ray, float maxDistance) const {
    // With a unit direction, t is a distance in world units and compares directly with
    // maxDistance.
    Vector3 direction = ray.direction.normalized();
    if (direction.sqrMagnitude() == 0)
        return std::nullopt;
    Vector3 c = worldCenter();
    float r = worldRadius();
    std::optional<float> t = SphereEntry(ray.origin, direction, c, r);
    if (!t || *t > maxDistance)
        return std::nullopt;
    RaycastHit hit;
    hit.collider = const_cast<SphereCollider*>(this);
    hit.point = ray.origin + direction * *t;
    hit.normal = (hit.point - c).normalized();
    hit.distance = *t;
    return hit;
}

}  // namespace engine
