// Particle emission, motion and ageing.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/PresentationSystem.h"

namespace engine {

namespace {
// Starts, emits, moves and ages the particles of an effect. Playing only sets flags and wakes the
// system in the presentation system, whose frame step then calls Simulate. Simulate ages and moves
// the live particles first and emits afterwards, so new ones begin at age zero and first move in
// the following step. Playing and emitting are separate flags: a system that does not loop stops
// emitting at its duration but plays on until its last particle dies.
constexpr float kGravity = 9.81f;
}

void ParticleSystem::OnEnable() {
    // A system already playing is left alone, so enabling it again neither restarts its cycle nor
    // raises the play count.
    if (playOnAwake && !playing_)
        PlaySelf();
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) {
        PlaySelf();
        return;
    }
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        system->PlaySelf();
}

void ParticleSystem::PlaySelf() {
    ++playCount_;
    // Only a system that still emits is left as it is; one past its duration and waiting for its
    // last particles starts a fresh cycle.
    if (playing_ && emitting_)
        return;
    PresentationSystem::Get().Wake(this);
    playing_ = emitting_ = true;
    // The burst comes out in the next Simulate with a positive step, so a Stop before then cancels
    // it.
    burstDue_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    auto stop = [behavior](ParticleSystem& s) {
        s.playing_ = s.emitting_ = s.burstDue_ = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear)
            s.particles_.clear();
    };
    if (!withChildren) {
        stop(*this);
        return;
    }
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true)) stop(*system);
}

void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren) {
        particles_.clear();
        return;
    }
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        system->particles_.clear();
}

void ParticleSystem::Emit(int count) {
    // Grown once for a burst rather than particle by particle.
    const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
    particles_.reserve(particles_.size() + static_cast<std::size_t>(std::min(std::max(count, 0), room)));
    if (count <= 0 || room == 0)
        return;
    const Vector3 origin =
        simulationSpace == ParticleSimulationSpace::World ? transform().position() : Vector3::zero();
    // EmitOne drops what exceeds the cap: with maxParticles 1000, 990 alive and a count of 50, ten
    // are added.
    for (int i = 0; i < count; ++i) EmitOne(origin);
    PresentationSystem::Get().Wake(this);
}

float ParticleSystem::NextRandom() {
    if (randomState_ == 0)
        randomState_ = randomSeed != 0 ? randomSeed : instanceId() * 0x2545F4914F6CDD1DULL;
    // splitmix64: tiny and the same everywhere.
    std::uint64_t z = (randomState_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, just
    // below 1.
    return static_cast<float>(z >> 40) / 16777216.0f;
}

void ParticleSystem::EmitOne(Vector3 origin) {
    if (static_cast<int>(particles_.size()) >= maxParticles)
        return;
    // A uniform height with a uniform angle spreads directions evenly over the sphere, without
    // crowding at the poles.
    float z = NextRandom() * 2.0f - 1.0f;
    float phi = NextRandom() * 2.0f * Mathf::PI;
    float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    Vector3 direction(ring * std::cos(phi), z, ring * std::sin(phi));
    // The cube root fills the volume evenly: a draw of 0.125 gives half the radius, and that inner
    // sphere holds an eighth of the volume.
    float distance = shapeRadius * std::cbrt(NextRandom());
    Particle p;
    p.position = origin + direction * distance;
    p.velocity = direction * startSpeed;
    p.color = startColor;
    p.size = startSize;
    // The floor keeps the division by lifetime in Simulate away from zero.
    p.lifetimeSeconds = std::max(startLifetime, 1e-4f);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float deltaSeconds) {
    if (deltaSeconds <= 0)
        return;

    Vector3 gravity = Vector3::down() * (kGravity * gravityModifier);
    if (simulationSpace == ParticleSimulationSpace::Local)
        gravity = transform().InverseTransformDirection(gravity);
    std::erase_if(particles_, [&](Particle& p) {
        p.ageSeconds += deltaSeconds;
        if (p.ageSeconds >= p.lifetimeSeconds)
            return true;
        p.velocity += gravity * deltaSeconds;
        p.position += p.velocity * deltaSeconds;
        float t = p.ageSeconds / p.lifetimeSeconds;
        // Colour and size are worked out from the start values each step, so the fade does not
        // compound: with endAlpha 0, half the lifetime gives half the start alpha.
        p.color = startColor;
        p.color.a *= Mathf::LerpUnclamped(1.0f, endAlpha, t);
        p.size = startSize * Mathf::LerpUnclamped(1.0f, endSizeScale, t);
        return false;
    });

    if (playing_ && emitting_) {
        if (burstDue_) {
            Emit(burstCount);
            burstDue_ = false;
        }
        float cycle = std::max(duration, 1e-3f);
        cycleTime_ += deltaSeconds;
        emitDebt_ += std::max(0.0f, rateOverTime) * deltaSeconds;
        auto due = static_cast<int>(emitDebt_);
        // The fraction carries over: at 10 per second and steps of 0.016 s the debt grows by 0.16,
        // so the seventh step reaches 1.12, emits one and keeps 0.12.
        emitDebt_ -= static_cast<float>(due);
        Emit(due);
        if (cycleTime_ >= cycle) {
            if (loop) {
                cycleTime_ = std::fmod(cycleTime_, cycle);
                Emit(burstCount);
            } else {
                cycleTime_ = cycle;
                emitting_ = false;
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty())
        playing_ = false;
}

}  // namespace engine
