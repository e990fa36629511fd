// A free body moved by gravity, forces and impulses each frame (no collisions). The mass also
// stands in for the inertia: a body turns as a unit-radius ball of that mass would, about any axis.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class ForceMode {
    Force,           // mass-dependent, spread over the next physics step
    Impulse,         // mass-dependent, at once
    VelocityChange,  // ignores mass, at once
    Acceleration,    // ignores mass, spread over the next physics step
};

class Rigidbody : public Component {
public:
    /// Kinematic bodies are left where they are and ignore every force.
    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1;
    /// Linear damping per second: v *= 1 / (1 + drag * dt).
    float drag = 0;
    float angularDrag = 0.05f;
    /// World units per second.
    Vector3 velocity;
    /// World axis times radians per second.
    Vector3 angularVelocity;
    /// Radians per second; spin beyond it is clamped, so hard torque impulses stay watchable.
    float maxAngularVelocity = 7;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// The force is given in the body's own frame (its current world rotation).
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// World axis times magnitude.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    /// One step of `deltaSeconds`: called by the physics world, public for tools.
    void Integrate(float deltaSeconds, Vector3 gravity);

    ~Rigidbody() override;

protected:
    void Awake() override;

private:
    float EffectiveMass() const;

    // Continuous forces and torques gathered since the last step, as accelerations.
    Vector3 pendingAcceleration_;
    Vector3 pendingAngularAcceleration_;
};

}  // namespace engine
