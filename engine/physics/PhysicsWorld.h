// The frame step of free bodies: integrates every non-kinematic rigid body of an active object
// with the frame's scaled time, so nothing moves while the time scale is 0.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"

namespace engine {

class Rigidbody;

class PhysicsWorld : public WorldSystem {
public:
    /// Registers the system with the world on first use.
    static PhysicsWorld& Get();

    Vector3 gravity{0, -9.81f, 0};

    /// Called by a body when it awakes, and when it is destroyed.
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    void OnFrame(FramePhase phase, const FrameTime& time) override;
    void OnWorldReset() override;

private:
    PhysicsWorld() = default;
    std::vector<Rigidbody*> bodies_;  // creation order
};

}  // namespace engine
