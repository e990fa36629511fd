// Ray against a capsule, taken as the union of its two end balls and the cylinder between them.
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

// Reduces the capsule to a world-space segment and radius, then finds where a ray first meets it.
// Raycast() calls WorldSegment() on each query, so it follows the current transform and nothing is
// cached. It keeps the smallest entry distance among the two balls and the side, checks it against
// maxDistance last, and derives the normal from the nearest point on the segment.
void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const {
    // Clamped so that the indexing below stays in range; a direction of 5 acts as 2.
    int axis = std::clamp(direction, 0, 2);
    Vector3 scale = transform().lossyScale();
    float axisScale = std::fabs(scale[axis]);
    float sideScale = std::max(std::fabs(scale[(axis + 1) % 3]), std::fabs(scale[(axis + 2) % 3]));
    worldRadius = std::fabs(radius) * sideScale;
    // Caps are taken off each half: at scale 1, height 2 and radius 0.5 leave 0.5. Height 0.8
    // would give -0.1, so it is raised to 0 and both ends coincide.
    float halfSegment = std::max(0.0f, std::fabs(height) * axisScale * 0.5f - worldRadius);
    Vector3 localAxis;
    localAxis[axis] = 1;
    Vector3 worldAxis = transform().rotation() * localAxis;
    Vector3 mid = transform().TransformPoint(center);
    a = mid - worldAxis * halfSegment;
    b = mid + worldAxis * halfSegment;
}

std::optional<RaycastHit> CapsuleCollider::Raycast(const Ray& ray, float maxDistance) const {
    Vector3 dir = ray.direction.normalized();
    if (dir.sqrMagnitude() == 0)
        return std::nullopt;
    Vector3 a;
    Vector3 b;
    float r = 0;
    WorldSegment(a, b, r);
    if (r <= 0)
        return std::nullopt;

    Vector3 ab = b - a;
    float length = ab.magnitude();
    // With zero length the clamp in closestOnSegment pins the result to a, so the stand-by axis
    // has no effect on it.
    Vector3 axis = length > 0 ? ab / length : Vector3::up();
    auto closestOnSegment = [&](Vector3 p) {
        return a + axis * std::clamp(Vector3::Dot(p - a, axis), 0.0f, length);
    };
    // Starting exactly on the surface counts as inside and misses.
    if ((ray.origin - closestOnSegment(ray.origin)).sqrMagnitude() <= r * r)
        return std::nullopt;

    // From outside, the first point of a union is the earliest first point of its parts. The
    // cylinder's flat ends lie inside the balls, so only its side needs testing.
    float best = Mathf::Infinity;
    if (auto t = SphereEntry(ray.origin, dir, a, r))
        best = std::min(best, *t);
    if (auto t = SphereEntry(ray.origin, dir, b, r))
        best = std::min(best, *t);
    if (length > 0) {
        Vector3 offset = ray.origin - a;
        // Dropping the parts along the axis leaves a ray against a circle: qa t^2 + 2 qb t + qc =
        // 0, whose halved middle term removes the usual factors 4 and 2.
        Vector3 dirSide = dir - axis * Vector3::Dot(dir, axis);
        Vector3 offsetSide = offset - axis * Vector3::Dot(offset, axis);
        float qa = dirSide.sqrMagnitude();
        float qb = Vector3::Dot(offsetSide, dirSide);
        float qc = offsetSide.sqrMagnitude() - r * r;
        float discriminant = qb * qb - qa * qc;
        // A near-zero qa means the ray runs along the axis; it can then enter only through a ball,
        // and the division is skipped.
        if (qa > 1e-12f && discriminant >= 0) {
            float t = (-qb - std::sqrt(discriminant)) / qa;
            float along = Vector3::Dot(offset + dir * t, axis);
            // The equation describes an endless cylinder, so hits beyond either end of the segment
            // are dropped.
            if (t >= 0 && along >= 0 && along <= length)
                best = std::min(best, t);
        }
    }
    // The finite test is needed for an infinite maxDistance, which a miss would not exceed.
    if (best > maxDistance || !std::isfinite(best))
        return std::nullopt;

    RaycastHit hit;
    hit.collider = const_cast<CapsuleCollider*>(this);
    hit.point = ray.origin + dir * best;
    hit.normal = (hit.point - closestOnSegment(hit.point)).normalized();
    hit.distance = best;
    return hit;
}

}  // namespace engine
