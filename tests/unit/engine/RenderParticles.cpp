// Particle systems over frames: playing and stopping, the time scale, non-looping ends, bursts,
// gravity, and Play reaching child systems.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

class Particles : public ::testing::Test {
protected:
    // Systems from an earlier test would otherwise still be in the World that Run steps.
    void SetUp() override { World::Reset(); }

    /// Built the way templates build: settings first, then the create steps.
    static ParticleSystem* Make(const std::function<void(ParticleSystem&)>& configure,
                                Transform* parent = nullptr) {
        World::ConstructionScope scope;
        auto* ps = GameObject::Create("ps", parent)->AddComponent<ParticleSystem>();
        // Switched off before configure runs, so tests decide when to call Play, and configure can
        // still switch it on again. Both happen inside the scope, before the create steps read the
        // setting.
        ps->playOnAwake = false;
        configure(*ps);
        return ps;
    }
    static void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame. If 1.2 * 60 came out just under 72, plain
        // truncation would lose a frame.
        for (int i = 0, n = static_cast<int>(seconds * 60.0f + 0.5f); i < n; ++i)
            World::Get().Step(1.0f / 60);
    }
};

TEST_F(Particles, PlayEmitsUntilStoppedThenParticlesLiveOut) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.burstCount = 5;
        p.rateOverTime = 10;
        p.startLifetime = 1;
    });
    // Time passes before Play to show that neither the burst nor the rate starts by itself.
    Run(0.5f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->playCount(), 1);
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 5 + 5);  // the burst and half a second at 10 per second

    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    // The oldest particles are now 0.75 seconds old, short of their lifetime of 1. The next run
    // takes even the youngest past it.
    Run(0.25f);
    EXPECT_EQ(ps->particleCount(), 10);  // nothing new, nothing old enough to die yet
    Run(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, FrozenWhileTheTimeScaleIsZero) {
    ParticleSystem* scaled = Make([](ParticleSystem& p) { p.burstCount = 3; });
    ParticleSystem* realtime = Make([](ParticleSystem& p) {
        p.burstCount = 3;
        p.useUnscaledTime = true;
    });
    Time::SetTimeScale(0);
    scaled->Play();
    realtime->Play();
    // Play alone emits nothing: the scaled system has no particles, not even its burst, because
    // its clock never moves. The realtime one has more than its 3 burst particles, so its steady
    // emission ran as well.
    Run(1.0f);
    EXPECT_TRUE(scaled->isPlaying());
    EXPECT_EQ(scaled->particleCount(), 0);
    EXPECT_FLOAT_EQ(scaled->time(), 0.0f);
    EXPECT_GT(realtime->particleCount(), 3);
    EXPECT_NEAR(realtime->time(), 1.0f, 1e-3f);

    Time::SetTimeScale(1);
    Run(0.5f);
    // The burst waited for the clock to start. The other 5 come from the default rate, which this
    // test does not set, over half a second.
    EXPECT_EQ(scaled->particleCount(), 3 + 5);
    EXPECT_NEAR(scaled->time(), 0.5f, 1e-3f);
}

TEST_F(Particles, NonLoopingSystemPlaysUntilItsLastParticleDies) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.loop = false;
        p.duration = 0.5f;
        p.rateOverTime = 0;
        p.burstCount = 4;
        p.startLifetime = 1;
    });
    ps->Play();
    // The duration of 0.5 is over, so emission has ended, but the burst lives for 1 second and
    // keeps the system playing. The next run reaches 1.1 seconds and outlasts it.
    Run(0.6f);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 4);
    Run(0.5f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();  // a finished system starts over with a new burst
    Run(0.1f);
    EXPECT_EQ(ps->particleCount(), 4);
}

TEST_F(Particles, LoopingSystemBurstsEveryCycle) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.duration = 0.5f;
        p.rateOverTime = 0;
        p.burstCount = 2;
        // Long enough that no particle dies during the test, so the count adds up all bursts so
        // far.
        p.startLifetime = 10;
    });
    ps->Play();
    Run(1.2f);
    EXPECT_EQ(ps->particleCount(), 2 * 3);  // at 0, 0.5 and 1.0 s
}

TEST_F(Particles, PlayWhilePlayingKeepsTheCycleButCounts) {
    ParticleSystem* ps = Make([](ParticleSystem& p) { p.burstCount = 1; });
    ps->Play();
    Run(0.5f);
    // A restart would set the time back to 0. Only the play count goes up.
    ps->Play();
    EXPECT_NEAR(ps->time(), 0.5f, 1e-3f);
    EXPECT_EQ(ps->playCount(), 2);
}

TEST_F(Particles, GravityPullsParticlesDown) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.simulationSpace = ParticleSimulationSpace::World;
        // With no speed and no radius, the one particle starts at rest exactly at the emitter, so
        // its velocity and height come from gravity alone.
        p.startSpeed = 0;
        p.shapeRadius = 0;
        p.rateOverTime = 0;
        p.burstCount = 1;
        p.gravityModifier = 1;
    });
    ps->transform().SetPosition({0, 10, 0});
    ps->Play();
    Run(1.0f + 1.0f / 60);  // emitted at the end of the first frame, then 60 frames of motion
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->particles().front();
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    // Sixty frames of stepwise motion fall by about 4.987 if velocity is updated before position,
    // and the exact formula gives 4.905. The two bounds accept either.
    EXPECT_LT(p.position.y, 10.0f - 4.9f);
    EXPECT_GT(p.position.y, 10.0f - 5.0f);
}

TEST_F(Particles, PlayAndStopReachChildSystems) {
    ParticleSystem* root = Make([](ParticleSystem&) {});
    ParticleSystem* child = Make([](ParticleSystem&) {}, &root->transform());
    ParticleSystem* grandchild = Make([](ParticleSystem&) {}, &child->transform());

    // Passing false keeps the call to this one system. That is why the grandchild's count is 1
    // below while the root's is 2.
    root->Play(false);
    EXPECT_TRUE(root->isPlaying());
    EXPECT_FALSE(child->isPlaying());

    root->Play();
    EXPECT_TRUE(child->isPlaying());
    EXPECT_TRUE(grandchild->isPlaying());
    EXPECT_EQ(root->playCount(), 2);
    EXPECT_EQ(grandchild->playCount(), 1);

    // Stop spreads downwards only, so the root keeps playing.
    child->Stop();
    EXPECT_TRUE(root->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    EXPECT_FALSE(grandchild->isPlaying());
}

TEST_F(Particles, PlayOnAwakeStartsWhenTheObjectIsActivated) {
    // Make closes its scope on return, and by then the system must have started without a call to
    // Play.
    ParticleSystem* ps = Make([](ParticleSystem& p) { p.playOnAwake = true; });
    EXPECT_TRUE(ps->isPlaying());

    GameObject* hidden = GameObject::Create("hidden");
    // Deactivated before the component is added, so adding it cannot start playback. The setting
    // is left at its default here, and switching the object on is what starts the system.
    hidden->SetActive(false);
    auto* later = hidden->AddComponent<ParticleSystem>();
    EXPECT_FALSE(later->isPlaying());
    hidden->SetActive(true);
    EXPECT_TRUE(later->isPlaying());
}

TEST_F(Particles, InactiveSystemsDoNotAdvance) {
    ParticleSystem* ps = Make([](ParticleSystem& p) { p.burstCount = 2; });
    ps->Play();
    // Deactivated after Play but before any frame, so neither the burst nor the clock has had a
    // chance to move.
    ps->gameObject().SetActive(false);
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
}

}  // namespace
