// Ray queries: filter the live colliders, test each, keep the nearest or all.
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

// Answers ray queries by walking every collider, dropping those that Queryable rejects and asking
// the rest for their own intersection. Both queries share this filter, so they agree on which
// colliders count; they differ only in keeping the nearest hit or returning the full sorted list.
// No result is kept between calls, so a changed layer or flag counts from the next query on.
bool Queryable(const Collider& collider, int layerMask) {
    if (collider.destroyRequested() || !collider.isActiveAndEnabled())
        return false;
    const GameObject& object = collider.gameObject();
    if (object.destroyRequested())
        return false;
    int layer = object.layer();
    if (layer < 0 || layer > 31 || layer == Physics::IgnoreRaycastLayer)
        return false;
    // The range check above keeps this shift defined. Layer 5 tests 1u << 5 = 32, so a mask of 32
    // lets only that layer through.
    if ((static_cast<unsigned>(layerMask) & (1u << layer)) == 0)
        return false;
    return !collider.isTrigger || Physics::queriesHitTriggers;
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    std::optional<RaycastHit> nearest;
    for (const Collider* collider : Collider::All()) {
        if (!Queryable(*collider, layerMask))
            continue;
        auto hit = collider->Raycast(ray, maxDistance);
        // Strictly nearer: on a tie the collider created first wins.
        if (hit && (!nearest || hit->distance < nearest->distance))
            nearest = hit;
    }
    return nearest;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    for (const Collider* collider : Collider::All()) {
        if (!Queryable(*collider, layerMask))
            continue;
        if (auto hit = collider->Raycast(ray, maxDistance))
            hits.push_back(*hit);
    }
    // Stable, so hits at equal distance keep the order of Collider::All(), in line with the tie
    // rule of Raycast.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits;
}

}  // namespace engine
