// Ray queries: hits on boxes, spheres and capsules under rotation and scale, and which colliders
// a query sees (nearest first, the ignore-ray layer, masks, disabled and inactive ones).
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/unit/engine/MathExpect.h"

using namespace engine;
using engine::math_test::VectorNear;

namespace {

// Angles are in degrees. An object placed without them is unrotated, and without a scale it has
// scale one.
GameObject* Place(const char* name, Vector3 position, Vector3 euler = {}, Vector3 scale = Vector3::one()) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetPosition(position);
    object->transform().SetEulerAngles(euler);
    object->transform().SetLocalScale(scale);
    return object;
}

// Turned a quarter about y, local x stretched 4 times: the box spans z 8..12 and x -0.5..0.5.
Collider* TurnedLongBox() {
    return Place("Box", {0, 0, 10}, {0, 90, 0}, {4, 1, 1})->AddComponent<BoxCollider>();
}
// Centre moved up and half-sized, under a parent scaled 2: spans y 1..3, x and z +-1 around (0, 2, 10).
Collider* OffsetChildBox() {
    GameObject* parent = Place("Parent", {0, 0, 10}, {}, {2, 2, 2});
    GameObject* child = GameObject::Create("Child", &parent->transform());
    // The arguments are the local centre and the full size. Under scale 2 the centre (0, 1, 0)
    // moves to y = 2 and the size 1 becomes 2, which gives y from 1 to 3.
    return child->AddComponent<BoxCollider>(Vector3{0, 1, 0}, Vector3{1, 1, 1});
}
// Radius 0.5 times the largest scale axis, 3.
Collider* StretchedSphere() {
    // 0.5 * 3 = 1.5 in every direction, so the ball reaches from z = 3.5 to 6.5; a sphere does not
    // become an ellipsoid under uneven scale.
    return Place("Sphere", {0, 0, 5}, {}, {1, 3, 2})->AddComponent<SphereCollider>();
}
// Along x from -2 to 2, radius 0.5: end balls centred at x = +-1.5.
Collider* LyingCapsule() {
    // The height of 4 includes both end caps, so their centres lie at 4 / 2 - 0.5 = 1.5 from the
    // middle. The final 0 selects the x axis.
    return Place("Capsule", {0, 0, 5})->AddComponent<CapsuleCollider>(Vector3::zero(), 0.5f, 4.0f, 0);
}
// Height 1 under radius 0.5 by 2 collapses into a ball of radius 1.
Collider* SquatCapsule() {
    // The y scale 0.5 shrinks the height while the larger of the x and z scales widens the radius.
    // With no room left between the caps, their centres meet in the middle.
    return Place("Squat", {0, 0, 5}, {}, {2, 0.5f, 2})->AddComponent<CapsuleCollider>();
}

// The shape is given as a function and not as a finished collider, because the table is built
// before SetUp resets the world, which would wipe out anything created that early.
struct ShapeCase {
    const char* name;
    std::function<Collider*()> build;
    Ray ray;
    float maxDistance;
    bool hits;
    // Measured in world units, whatever the length of the ray direction. It and the normal are
    // ignored in rows that expect a miss.
    float distance;
    Vector3 normal;
};
std::ostream& operator<<(std::ostream& out, const ShapeCase& c) {
    return out << c.name;
}

class PhysicsShapes : public ::testing::TestWithParam<ShapeCase> {
protected:
    void SetUp() override { World::Reset(); }
};

// Builds the shape, then asks both the world query and the collider itself, which must agree on
// hit or miss. Details are compared only for hits.
TEST_P(PhysicsShapes, HitOrMissWhereTheShapeIs) {
    const ShapeCase& c = GetParam();
    Collider* collider = c.build();
    auto hit = Physics::Raycast(c.ray, c.maxDistance);
    // This has to be an ASSERT: the checks below look inside the hit, which is not there after an
    // unexpected miss.
    ASSERT_EQ(hit.has_value(), c.hits);
    EXPECT_EQ(collider->Raycast(c.ray, c.maxDistance).has_value(), c.hits);
    if (!c.hits)
        return;
    EXPECT_EQ(hit->collider, collider);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_TRUE(VectorNear(hit->normal, c.normal, 1e-4f));
    // GetPoint multiplies its argument by the direction, so the distance is divided by the length
    // of the direction first. For (0, 0, 5) and distance 8 that is 8 / 5 = 1.6, and 1.6 * 5 brings
    // the point back to z = 8.
    EXPECT_TRUE(VectorNear(hit->point, c.ray.GetPoint(c.distance / c.ray.direction.magnitude()), 1e-4f));
}

const float kFar = Physics::DefaultMaxDistance;

// boxSideFace passes at z = 11.5, inside the box only because its long side was turned along z,
// and travels from x = -10 to -0.5, which is 9.5. capsuleEndCap passes 0.4 from the cap centre at
// 1.5, so it meets the surface sqrt(0.25 - 0.16) = 0.3 early, at 5 - 0.3 = 4.7, with normal (0.4,
// 0, -0.3) / 0.5. A ray starting inside a box reports no hit.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PhysicsShapes,
    ::testing::Values(
        ShapeCase{"boxNearFace", TurnedLongBox, {{0, 0, 0}, {0, 0, 1}}, kFar, true, 8, {0, 0, -1}},
        ShapeCase{"boxSideFace", TurnedLongBox, {{-10, 0, 11.5f}, {1, 0, 0}}, kFar, true, 9.5f, {-1, 0, 0}},
        ShapeCase{"boxMissBesideTheTurnedScale", TurnedLongBox, {{1, 0, 0}, {0, 0, 1}}, kFar, false, 0, {}},
        ShapeCase{"boxBeyondMaxDistance", TurnedLongBox, {{0, 0, 0}, {0, 0, 1}}, 7.9f, false, 0, {}},
        ShapeCase{"boxBehindTheOrigin", TurnedLongBox, {{0, 0, 20}, {0, 0, 1}}, kFar, false, 0, {}},
        ShapeCase{"boxFromInside", TurnedLongBox, {{0, 0, 10}, {0, 0, 1}}, kFar, false, 0, {}},
        ShapeCase{"boxUnnormalisedRay", TurnedLongBox, {{0, 0, 0}, {0, 0, 5}}, kFar, true, 8, {0, 0, -1}},
        ShapeCase{
            "childBoxFromAbove", OffsetChildBox, {{0.9f, 10, 10.9f}, {0, -1, 0}}, kFar, true, 7, {0, 1, 0}},
        ShapeCase{"childBoxBelowItsCentre", OffsetChildBox, {{0, 0.5f, 0}, {0, 0, 1}}, kFar, false, 0, {}},
        ShapeCase{"sphereFront", StretchedSphere, {{0, 0, 0}, {0, 0, 1}}, kFar, true, 3.5f, {0, 0, -1}},
        ShapeCase{"sphereFromBelow", StretchedSphere, {{0, -10, 5}, {0, 1, 0}}, kFar, true, 8.5f, {0, -1, 0}},
        ShapeCase{"sphereJustOutside", StretchedSphere, {{0, 1.6f, 0}, {0, 0, 1}}, kFar, false, 0, {}},
        ShapeCase{"capsuleBody", LyingCapsule, {{1.4f, 0, 0}, {0, 0, 1}}, kFar, true, 4.5f, {0, 0, -1}},
        ShapeCase{
            "capsuleEndCap", LyingCapsule, {{1.9f, 0, 0}, {0, 0, 1}}, kFar, true, 4.7f, {0.8f, 0, -0.6f}},
        ShapeCase{"capsuleAlongItsAxis", LyingCapsule, {{10, 0, 5}, {-1, 0, 0}}, kFar, true, 8, {1, 0, 0}},
        ShapeCase{"capsulePastItsEnd", LyingCapsule, {{2.1f, 0, 0}, {0, 0, 1}}, kFar, false, 0, {}},
        ShapeCase{"capsuleAboveItsBody", LyingCapsule, {{0, 0.6f, 0}, {0, 0, 1}}, kFar, false, 0, {}},
        ShapeCase{"squatCapsuleIsABall",
                  SquatCapsule,
                  {{0, 0.9f, 0}, {0, 0, 1}},
                  kFar,
                  true,
                  5 - std::sqrt(1 - 0.81f),
                  {0, 0.9f, -std::sqrt(1 - 0.81f)}}),
    [](const auto& info) { return std::string(info.param.name); });

class PhysicsQueries : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    // The default box has side 1, so its near face lies half a unit before z: a box at 5 is hit at
    // 4.5.
    static BoxCollider* BoxAt(const char* name, float z) {
        return Place(name, {0, 0, z})->AddComponent<BoxCollider>();
    }
    const Ray forward{{0, 0, 0}, {0, 0, 1}};
};

// The far box is created first, so an answer in creation order would be wrong.
TEST_F(PhysicsQueries, ReportsTheNearestOfSeveral) {
    BoxCollider* far = BoxAt("Far", 10);
    BoxCollider* near = BoxAt("Near", 5);
    auto hit = Physics::Raycast(forward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near);
    EXPECT_FLOAT_EQ(hit->distance, 4.5f);

    auto all = Physics::RaycastAll(forward);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, near);
    EXPECT_EQ(all[1].collider, far);
    // The limit of 6 lies between the near faces at 4.5 and 9.5.
    EXPECT_EQ(Physics::RaycastAll(forward, 6).size(), 1u);
}

// The nearer box is passed over by default, both in the single query and in the list.
TEST_F(PhysicsQueries, LookThroughTheIgnoreRayLayer) {
    BoxCollider* far = BoxAt("Far", 10);
    BoxAt("Near", 5)->gameObject().SetLayer(Physics::IgnoreRaycastLayer);
    auto hit = Physics::Raycast(forward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far);
    EXPECT_EQ(Physics::RaycastAll(forward).size(), 1u);
    // Naming the layer in the mask does not bring it back; the exclusion holds on top of whatever
    // mask is given.
    EXPECT_FALSE(Physics::Raycast(forward, 100, 1 << Physics::IgnoreRaycastLayer));
}

// Bit n of the mask stands for layer n. ~(1 << 5) admits all layers but 5, and 1 << 7 admits a
// layer that neither box is on.
TEST_F(PhysicsQueries, KeepOnlyTheLayersOfTheMask) {
    BoxCollider* far = BoxAt("Far", 10);
    BoxAt("Ui", 5)->gameObject().SetLayer(5);
    auto hit = Physics::Raycast(forward, 100, ~(1 << 5));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far);
    EXPECT_FALSE(Physics::Raycast(forward, 100, 1 << 7));
}

// Every collider that should be skipped stands closer than Last, so if one of them counted, it
// would be the hit.
TEST_F(PhysicsQueries, SkipDisabledInactiveAndDestroyedColliders) {
    BoxCollider* last = BoxAt("Last", 20);
    BoxAt("Disabled", 5)->SetEnabled(false);
    BoxCollider* underInactive = BoxAt("Child", 10);
    GameObject* parent = GameObject::Create("Parent");
    underInactive->transform().SetParent(&parent->transform());
    parent->SetActive(false);
    // Only the component is destroyed, and no world step follows. The query must ignore it from
    // this moment on, not from the next frame.
    Destroy(BoxAt("Pending", 15)->gameObject().GetComponent<BoxCollider>());

    auto hit = Physics::Raycast(forward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, last);

    // The child itself was never switched off; its state followed the parent. Reactivating the
    // parent makes it count at once, and at 10 it is now nearer than Last.
    parent->SetActive(true);
    hit = Physics::Raycast(forward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, underInactive);
}

TEST_F(PhysicsQueries, SeeTriggersUnlessAskedNotTo) {
    BoxCollider* far = BoxAt("Far", 10);
    BoxCollider* trigger = BoxAt("Trigger", 5);
    trigger->isTrigger = true;
    EXPECT_EQ(Physics::Raycast(forward)->collider, trigger);
    // The switch is a static shared by all tests, and SetUp does not set it, so it is put back at
    // the end. The checks are EXPECT and not ASSERT, so a mismatch still reaches that line.
    Physics::queriesHitTriggers = false;
    EXPECT_EQ(Physics::Raycast(forward)->collider, far);
    Physics::queriesHitTriggers = true;
}

// No frame runs between moving and asking, so queries must work from the current transform. At z =
// 7 the near face is at 6.5.
TEST_F(PhysicsQueries, FollowTheObjectAsItMoves) {
    BoxCollider* box = BoxAt("Box", 5);
    box->transform().SetPosition({3, 0, 5});
    EXPECT_FALSE(Physics::Raycast(forward));
    box->transform().SetPosition({0, 0, 7});
    EXPECT_FLOAT_EQ(Physics::Raycast(forward)->distance, 6.5f);
}

}  // namespace
