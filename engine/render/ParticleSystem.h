// A particle effect: emits particles from a sphere around its object, moves and ages them on the
// frame clock (scaled unless asked otherwise), and keeps them for the drawing code to read.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Particle {
    /// In world space, or in the system's local space when it simulates locally.
    Vector3 position;
    Vector3 velocity;
    Color color;     // start colour with the fade of its age applied
    float size = 1;  // world units
    float ageSeconds = 0;
    float lifetimeSeconds = 1;
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

/// Playing state follows the usual engines: Play() on a playing system changes nothing (it is
/// still counted); Stop() ends playing at once while the particles live out their lifetime; a
/// system that does not loop stays playing past its duration until its last particle dies.
/// With the time scale at 0 a system on scaled time is frozen: nothing emits, moves or ages.
class ParticleSystem : public Component {
public:
    Color startColor = Color::white();
    float startSize = 1.0f;
    /// World units per second, along a random direction out of the emitter sphere.
    float startSpeed = 5.0f;
    float startLifetime = 5.0f;
    /// Length of one emission cycle in seconds.
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    /// Particles per second while emitting.
    float rateOverTime = 10.0f;
    /// Particles emitted at once at the start of every cycle.
    int burstCount = 0;
    int maxParticles = 1000;
    /// Multiplies the world gravity (0, -9.81, 0).
    float gravityModifier = 0.0f;
    /// Particles start anywhere inside this sphere around the object.
    float shapeRadius = 1.0f;
    /// Alpha and size of a particle at the end of its life, relative to its start.
    float endAlpha = 1.0f;
    float endSizeScale = 1.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool useUnscaledTime = false;
    /// Seed of the effect's own random draws, read at its first emission (0: derived from the
    /// instance id); kept apart from the game's random source so effects never shift its draws.
    std::uint32_t randomSeed = 0;

    /// Starts (or resumes emitting); with `withChildren`, every particle system below it too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    /// Removes every live particle; playing state is unchanged.
    void Clear(bool withChildren = true);
    /// Emits `count` particles now, playing or not.
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    /// Seconds into the current cycle.
    float time() const { return cycleTime_; }
    /// Play() calls on this system, direct or through a parent; for tests.
    int playCount() const { return playCount_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    /// Advances the simulation; the presentation system calls it once per frame.
    void Simulate(float deltaSeconds);

protected:
    void OnEnable() override;

private:
    friend class PresentationSystem;
    void PlaySelf();
    /// One particle from `origin` (the system's position in world simulation, else zero).
    void EmitOne(Vector3 origin);
    float NextRandom();  // uniform in [0, 1)

    std::vector<Particle> particles_;
    float cycleTime_ = 0;
    float emitDebt_ = 0;  // fractional particles owed by the emission rate
    int playCount_ = 0;
    std::uint64_t randomState_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool burstDue_ = false;
    bool awake_ = false;  // in the presentation system's list of systems with work
};

}  // namespace engine
