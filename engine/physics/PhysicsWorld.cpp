// Steps the registered bodies in the physics phase of each frame.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Keeps a list of bodies it does not own and, once per physics phase, hands each eligible one the
// frame's time and the shared gravity. Bodies join when they awake and must leave before they die,
// or the list would hold a dangling pointer.
PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld* instance = [] {
        auto* world = new PhysicsWorld();  // lives for the process, like every system
        World::Get().AddSystem(FramePhase::Physics, world);
        return world;
    }();
    return *instance;
}

void PhysicsWorld::Add(Rigidbody& body) {
    bodies_.push_back(&body);
}

void PhysicsWorld::Remove(Rigidbody& body) {
    // Erasing a body that a world reset already dropped from the list changes nothing.
    std::erase(bodies_, &body);
}

void PhysicsWorld::OnFrame(FramePhase phase, const FrameTime& time) {
    if (phase != FramePhase::Physics)
        return;
    if (time.deltaTime <= 0)
        return;
    for (Rigidbody* body : bodies_) {
        if (body->isKinematic || body->destroyRequested() || !body->gameObject().activeInHierarchy())
            continue;
        body->Integrate(time.deltaTime, gravity);
    }
}

void PhysicsWorld::OnWorldReset() {
    bodies_.clear();
    gravity = Vector3{0, -9.81f, 0};
}

}  // namespace engine
