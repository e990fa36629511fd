// The registry of live colliders that ray queries walk.
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Keeps one process-wide list of colliders, created on first use, which the constructor appends to
// and the destructor erases from while keeping the order. All() exposes that list itself, so
// creating or destroying colliders while iterating over it can invalidate the iterators.
// SphereEntry() is independent of the list.
std::vector<Collider*>& Registry() {
    static std::vector<Collider*> colliders;
    return colliders;
}
}  // namespace

Collider::Collider() {
    Registry().push_back(this);
}

Collider::~Collider() {
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<Collider*>& Collider::All() {
    return Registry();
}

std::optional<float> Collider::SphereEntry(Vector3 origin, Vector3 direction, Vector3 center, float radius) {
    Vector3 fromCenter = origin - center;
    float c = fromCenter.sqrMagnitude() - radius * radius;
    if (c <= 0)
        return std::nullopt;
    float b = Vector3::Dot(fromCenter, direction);
    // The quadratic has a leading factor of 1 only because direction is unit length. From 5 away,
    // aimed at the centre of a ball of radius 1: c = 24, b = -5, discriminant 1, so t = 4.
    float discriminant = b * b - c;
    if (discriminant < 0)
        return std::nullopt;
    float t = -b - std::sqrt(discriminant);
    if (t < 0)
        return std::nullopt;
    return t;
}

}  // namespace engine
