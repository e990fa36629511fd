// Free bodies: force modes, gravity, drag, body-frame forces, spin, and the time scale.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "tests/unit/engine/MathExpect.h"

using namespace engine;
using engine::math_test::VectorNear;

namespace {

// Passed to World::Step on each frame and used again in the expected values, so both sides of a
// check rest on the same step length.
constexpr float kStep = 1.0f / 60.0f;

class PhysicsRigidbody : public ::testing::Test {
protected:
    // Bodies live in the one World that World::Get() returns, so each test starts by resetting it.
    // The pointers handed out by Body are plain, and no test deletes them.
    void SetUp() override { World::Reset(); }
    // Mass is left at its default, and several tests count on that being 1: an impulse of 1 must
    // give a velocity of 1.
    static Rigidbody* Body(Vector3 position = {}, bool gravity = true) {
        GameObject* object = GameObject::Create("Body");
        object->transform().SetPosition(position);
        Rigidbody* body = object->AddComponent<Rigidbody>();
        body->useGravity = gravity;
        return body;
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) World::Get().Step(kStep);
    }
};

// One force mode with the x velocity expected from a push of 2 along x, first straight after
// AddForce and then after a step. Impulse and VelocityChange act at once, so their two values are
// equal; Force and Acceleration show nothing until a step has run.
struct ModeCase {
    const char* name;
    ForceMode mode;
    float mass;
    float velocityAtOnce;
    float velocityAfterAStep;
};
// GoogleTest uses this to print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const ModeCase& c) {
    return out << c.name;
}

class PhysicsForceModes : public PhysicsRigidbody, public ::testing::WithParamInterface<ModeCase> {};

// Mass divides Impulse and Force but not the other two modes. With mass 4, the impulse gives 2 / 4
// = 0.5 at once, while the force gives 2 / 4 / 60, about 0.0083, after one step.
TEST_P(PhysicsForceModes, ChangeTheVelocityByTheirRule) {
    const ModeCase& c = GetParam();
    Rigidbody* body = Body({}, false);
    body->mass = c.mass;
    body->AddForce({2, 0, 0}, c.mode);
    EXPECT_FLOAT_EQ(body->velocity.x, c.velocityAtOnce);
    Frames(1);
    EXPECT_NEAR(body->velocity.x, c.velocityAfterAStep, 1e-6f);
    // A force that stayed on the body would double the Force case to about 0.0167 here, far
    // outside the tolerance.
    Frames(1);
    EXPECT_NEAR(body->velocity.x, c.velocityAfterAStep, 1e-6f) << "forces last one step";
}

// The case names become part of the test names, so they must be unique and hold only characters
// GoogleTest accepts there, which rules out spaces and dashes.
INSTANTIATE_TEST_SUITE_P(
    Modes, PhysicsForceModes,
    ::testing::Values(ModeCase{"impulseMass1", ForceMode::Impulse, 1, 2, 2},
                      ModeCase{"impulseMass4", ForceMode::Impulse, 4, 0.5f, 0.5f},
                      ModeCase{"velocityChangeIgnoresMass", ForceMode::VelocityChange, 4, 2, 2},
                      ModeCase{"forceOverAStep", ForceMode::Force, 4, 0, 0.5f * kStep},
                      ModeCase{"accelerationIgnoresMass", ForceMode::Acceleration, 4, 0, 2 * kStep}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsRigidbody, GravityPullsAFreeBodyButNotAKinematicOne) {
    Rigidbody* free = Body({0, 10, 0});
    Rigidbody* kinematic = Body({5, 10, 0});
    kinematic->isKinematic = true;
    Frames(60);
    // Semi-implicit Euler: the velocity is updated first, then moves the body.
    EXPECT_NEAR(free->velocity.y, -9.81f, 1e-4f);
    // After n steps the fall is g * step² * (1 + 2 + ... + n). For 60 steps the sum is 1830, which
    // gives a fall of about 4.987 and a height near 5.013; the continuous formula would give 5.095
    // and fail the tolerance.
    EXPECT_NEAR(free->transform().position().y, 10 - 9.81f * (60 * 61 / 2) * kStep * kStep, 1e-4f);
    EXPECT_TRUE(VectorNear(kinematic->transform().position(), {5, 10, 0}));
    // An impulse normally shows in the velocity without a step, so reading zero right away means
    // AddForce itself leaves a kinematic body alone.
    kinematic->AddForce({1, 0, 0}, ForceMode::Impulse);
    EXPECT_TRUE(VectorNear(kinematic->velocity, Vector3::zero()));
}

TEST_F(PhysicsRigidbody, DragSlowsByItsFactorEachStep) {
    Rigidbody* body = Body({}, false);
    body->drag = 3;
    body->velocity = {6, 0, 0};
    Frames(2);
    // Drag divides the velocity by 1 + drag * step. Here that is 1.05, so 6 becomes about 5.714
    // after one step and 5.442 after two.
    float factor = 1 / (1 + 3 * kStep);
    EXPECT_NEAR(body->velocity.x, 6 * factor * factor, 1e-5f);
    // Each frame moves the body with the velocity already slowed in that frame, so the path is
    // (5.714 + 5.442) / 60, about 0.186. Moving before slowing would leave out one factor.
    EXPECT_NEAR(body->transform().position().x, 6 * factor * kStep * (1 + factor), 1e-5f);
}

TEST_F(PhysicsRigidbody, RelativeForcesActInTheBodysFrame) {
    Rigidbody* body = Body({}, false);
    body->transform().SetEulerAngles({0, 90, 0});
    // A yaw of 90 degrees turns the body's own +z onto world +x, so the push shows up in x.
    body->AddRelativeForce({0, 0, 1}, ForceMode::Impulse);
    EXPECT_TRUE(VectorNear(body->velocity, {1, 0, 0}));
    // The same vector through AddForce is read in world axes, so it adds to z and leaves the x
    // from the first push in place.
    body->AddForce({0, 0, 1}, ForceMode::Impulse);
    EXPECT_TRUE(VectorNear(body->velocity, {1, 0, 1}));
}

TEST_F(PhysicsRigidbody, SpinsAboutItsAngularVelocity) {
    Rigidbody* body = Body({}, false);
    // Without angular drag the spin stays at 2 radians per second, so 30 frames turn the body by
    // exactly one radian.
    body->angularDrag = 0;
    body->AddTorque({0, 2, 0}, ForceMode::Impulse);
    body->mass = 2;  // the impulse above already used mass 1
    EXPECT_TRUE(VectorNear(body->angularVelocity, {0, 2, 0}));
    Frames(30);
    // One radian about +y turns +z towards +x.
    EXPECT_TRUE(VectorNear(body->transform().forward(), {std::sin(1.0f), 0, std::cos(1.0f)}, 1e-4f));

    // Torque impulses add to the present spin, so the old spin is cleared before the second half.
    body->angularVelocity = {};
    body->transform().SetEulerAngles({0, 90, 0});
    // The impulse is divided by the mass, 4 / 2 = 2, and the 90 degree yaw turns the body's z axis
    // onto world x.
    body->AddRelativeTorque({0, 0, 4}, ForceMode::Impulse);
    EXPECT_TRUE(VectorNear(body->angularVelocity, {2, 0, 0}));
}

TEST_F(PhysicsRigidbody, ClampsTheSpinToTheMaximum) {
    Rigidbody* body = Body({}, false);
    // The requested spin has length 50 and direction (0.6, 0.8, 0). The limit applies at once,
    // with no step between, and must shorten the whole vector: limiting x and y separately would
    // change the direction.
    body->AddTorque({30, 40, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(body->angularVelocity.magnitude(), body->maxAngularVelocity, 1e-5f);
    EXPECT_TRUE(VectorNear(body->angularVelocity.normalized(), {0.6f, 0.8f, 0}));
}

TEST_F(PhysicsRigidbody, AZeroTimeScaleFreezesBodies) {
    Rigidbody* body = Body({0, 10, 0});
    body->AddForce({1, 0, 0}, ForceMode::Impulse);
    body->AddTorque({0, 1, 0}, ForceMode::Impulse);
    World::Get().SetTimeScale(0);
    // Gravity is on, so an unchanged velocity shows that the pull does not build up during the
    // freeze either.
    Frames(10);
    EXPECT_TRUE(VectorNear(body->transform().position(), {0, 10, 0}));
    EXPECT_TRUE(VectorNear(body->velocity, {1, 0, 0}));
    EXPECT_TRUE(VectorNear(body->transform().forward(), Vector3::forward()));

    World::Get().SetTimeScale(1);
    Frames(1);
    // The impulse given before the freeze is still there: a speed of 1 for one step moves the body
    // by one step length.
    EXPECT_NEAR(body->transform().position().x, kStep, 1e-6f);
    EXPECT_LT(body->transform().position().y, 10.0f);
}

TEST_F(PhysicsRigidbody, LeavesInactiveAndDestroyedBodiesAlone) {
    Rigidbody* sleeping = Body({0, 1, 0});
    sleeping->gameObject().SetActive(false);
    Rigidbody* doomed = Body({0, 2, 0});
    // The pointer is not used after this. For this body, the frames below only have to run without
    // it.
    DestroyImmediate(&doomed->gameObject());
    Frames(5);
    EXPECT_TRUE(VectorNear(sleeping->transform().position(), {0, 1, 0}));

    // Created inactive: it joins the step once switched on.
    GameObject* later = GameObject::Create("Later");
    later->SetActive(false);
    Rigidbody* body = later->AddComponent<Rigidbody>();
    Frames(1);
    EXPECT_TRUE(VectorNear(later->transform().position(), Vector3::zero()));
    later->SetActive(true);
    Frames(1);
    EXPECT_LT(body->transform().position().y, 0.0f);
}

TEST_F(PhysicsRigidbody, MovesAChildInWorldSpace) {
    GameObject* parent = GameObject::Create("Shelf");
    parent->transform().SetPosition({3, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* shard = GameObject::Create("Shard", &parent->transform());
    Rigidbody* body = shard->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->velocity = {6, 0, 0};
    Frames(10);
    // Ten frames at 6 per second cover 1 world unit, from the parent's x of 3 to 4. Adding the
    // velocity to the local position would be doubled by the parent's scale and end at 5.
    EXPECT_TRUE(VectorNear(shard->transform().position(), {4, 0, 0}, 1e-5f));
}

}  // namespace
