// Ray against an oriented, scaled box: a slab test in the box's local space.
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

std::optional<RaycastHit> BoxCollider::Raycast(const Ray& ray, float maxDistance) const {
    Vector3 direction = ray.direction.normalized();
    if (direction.sqrMagnitude() == 0)
        return std::nullopt;
    if (inverseVersion_ != Transform::poseVersion()) {
        Matrix4x4 toWorld = transform().localToWorldMatrix();
        float determinant = toWorld.determinant();
        flat_ = determinant == 0 || !std::isfinite(determinant);
        if (!flat_)
            toLocal_ = toWorld.inverse();
        inverseVersion_ = Transform::poseVersion();
    }
    if (flat_)
        return std::nullopt;  // flattened box
    const Matrix4x4& toLocal = toLocal_;

    // An affine map keeps the ray parameter, so local t is the world distance along the unit ray.
    Vector3 origin = toLocal.MultiplyPoint3x4(ray.origin) - center;
    Vector3 step = toLocal.MultiplyVector(direction);
    Vector3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};

    float tNear = -Mathf::Infinity;
    float tFar = Mathf::Infinity;
    int entryAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(step[i]) < 1e-12f) {
            if (std::fabs(origin[i]) > half[i])
                return std::nullopt;
            continue;
        }
        float t1 = (-half[i] - origin[i]) / step[i];
        float t2 = (half[i] - origin[i]) / step[i];
        if (t1 > t2)
            std::swap(t1, t2);
        if (t1 > tNear) {
            tNear = t1;
            entryAxis = i;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar)
            return std::nullopt;
    }
    if (entryAxis < 0 || tNear < 0 || tNear > maxDistance)
        return std::nullopt;

    // Normals map with the inverse transpose: row entryAxis of the world-to-local matrix.
    float side = step[entryAxis] > 0 ? -1.0f : 1.0f;
    Vector3 normal =
        Vector3(toLocal(entryAxis, 0), toLocal(entryAxis, 1), toLocal(entryAxis, 2)).normalized() * side;
    RaycastHit hit;
    hit.collider = const_cast<BoxCollider*>(this);
    hit.point = ray.origin + direction * tNear;
    hit.normal = normal;
    hit.distance = tNear;
    return hit;
}

}  // namespace engine
