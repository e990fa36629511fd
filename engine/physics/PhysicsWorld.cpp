// Steps the registered bodies in the physics phase of each frame.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Keeps references to the registered bodies and steps them once per physics phase. The first Get()
// creates the instance and adds it to the world, which then drives OnFrame.
PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld* instance = [] {
        auto* world = new PhysicsWorld();  // lives for the process, like every system
        World::Get().AddSystem(FramePhase::Physics, world);
        return world;
    }();
    return *instance;
}

void PhysicsWorld::Add(Rigidbody& body) {
    bodies_.emplace_back(&body);
}

void PhysicsWorld::OnFrame(FramePhase phase, const FrameTime& time) {
    if (phase != FramePhase::Physics)
        return;
    // Done before the time check, so dead references are dropped even while time stands still.
    bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), [](const Ref<Rigidbody>& b) { return !b; }),
                  bodies_.end());
    if (time.deltaTime <= 0)
        return;
    for (const Ref<Rigidbody>& ref : bodies_) {
        Rigidbody* body = ref.get();
        // An inactive object's body is skipped but stays registered, so it moves again once the
        // object is active.
        if (body == nullptr || body->destroyRequested() || !body->gameObject().activeInHierarchy())
            continue;
        body->Integrate(time.deltaTime, gravity);
    }
}

void PhysicsWorld::OnWorldReset() {
    bodies_.clear();
    // Gravity is publicly writable, so a reset has to restore it as well.
    gravity = Vector3{0, -9.81f, 0};
}

}  // namespace engine
