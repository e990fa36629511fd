// Forces, impulses and the semi-implicit Euler step of a free body.
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Turns forces and torques into motion. Continuous modes gather as accelerations until the next
// step, while instant modes change the velocities directly. The step spends what was gathered,
// damps the velocities, then moves and turns the transform with the new values.
void Rigidbody::Awake() {
    PhysicsWorld::Get().Add(*this);
}

Rigidbody::~Rigidbody() {
    // A body that never awoke was never added, so there is nothing to remove.
    if (awoken())
        PhysicsWorld::Get().Remove(*this);
}

float Rigidbody::EffectiveMass() const {
    // The floor keeps the divisions by mass finite when mass is zero or negative.
    return std::max(mass, 1e-7f);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic)
        return;
    switch (mode) {
        case ForceMode::Force:
            pendingAcceleration_ += force / EffectiveMass();
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            velocity += force / EffectiveMass();
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    AddForce(transform().rotation() * force, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic)
        return;
    // Inertia is taken as mass times the identity: no shape, no tensor.
    switch (mode) {
        case ForceMode::Force:
            pendingAngularAcceleration_ += torque / EffectiveMass();
            break;
        case ForceMode::Acceleration:
            pendingAngularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            angularVelocity += torque / EffectiveMass();
            break;
        case ForceMode::VelocityChange:
            angularVelocity += torque;
            break;
    }
    // Clamping here caps an instant spin before the next step; gathered torque is capped in the
    // step itself.
    angularVelocity = Vector3::ClampMagnitude(angularVelocity, maxAngularVelocity);
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    AddTorque(transform().rotation() * torque, mode);
}

void Rigidbody::Integrate(float deltaSeconds, Vector3 gravity) {
    if (isKinematic || deltaSeconds <= 0)
        return;
    float dt = deltaSeconds;
    Vector3 acceleration = pendingAcceleration_ + (useGravity ? gravity : Vector3::zero());
    velocity += acceleration * dt;
    // Dividing keeps the factor between 0 and 1, so strong drag cannot reverse the motion: drag
    // 100 with dt 0.02 gives 1/3, where 1 - drag * dt would give -1.
    velocity *= 1.0f / (1.0f + std::max(drag, 0.0f) * dt);
    angularVelocity += pendingAngularAcceleration_ * dt;
    angularVelocity *= 1.0f / (1.0f + std::max(angularDrag, 0.0f) * dt);
    angularVelocity = Vector3::ClampMagnitude(angularVelocity, maxAngularVelocity);
    // Gathered accelerations last for one step, so a lasting push must be added again each frame.
    pendingAcceleration_ = Vector3::zero();
    pendingAngularAcceleration_ = Vector3::zero();

    Transform& t = transform();
    t.SetPosition(t.position() + velocity * dt);
    float radiansPerSecond = angularVelocity.magnitude();
    if (radiansPerSecond > 0) {
        // A world-space spin turns before the current rotation.
        Quaternion turn = Quaternion::AngleAxis(radiansPerSecond * dt * Mathf::Rad2Deg, angularVelocity);
        // Renormalising stops rounding errors from building up over many small turns.
        t.SetRotation((turn * t.rotation()).normalized());
    }
}

}  // namespace engine
