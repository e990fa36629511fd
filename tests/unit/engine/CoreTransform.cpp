// Transform hierarchy: world pose through parents, re-parenting that keeps or resets the pose,
// and path lookup.
#include <gtest/gtest.h>

#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Small hierarchies are built in a reset world, a value is changed at one level and the pose is
// read at another. The expected numbers follow from one rule: a child's world position is the
// parent's position plus the parent's rotation applied to the scaled local offset. Re-parenting
// tests differ in which side of that rule is held fixed, the world pose or the local values.
class Transforms : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
};

// The tolerance takes up the rounding error of rotations, which would make exact comparison fail.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(Transforms, ChildWorldPoseComposesParentRotationScaleAndPosition) {
    GameObject* parent = GameObject::Create("p");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("c", &parent->transform());
    child->transform().SetLocalPosition({0, 0, 1});
    // +90 about y takes +z to +x; the parent's scale doubles the offset.
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});
    // Worked backwards: the world offset from the parent is (0, 4, 0), the turn about y leaves it
    // alone, and dividing by the scale of 2 gives (0, 2, 0).
    child->transform().SetPosition({10, 4, 0});
    ExpectNear(child->transform().localPosition(), {0, 2, 0});
}

// World values are remembered between changes: each change anywhere up the chain must show.
TEST_F(Transforms, WorldValuesReadOnceStillFollowEveryLaterChange) {
    GameObject* root = GameObject::Create("root");
    GameObject* middle = GameObject::Create("middle", &root->transform());
    GameObject* leaf = GameObject::Create("leaf", &middle->transform());
    GameObject* other = GameObject::Create("other");
    Transform& t = leaf->transform();
    t.SetLocalPosition({1, 0, 0});
    // Reading all four values fills whatever is remembered, so a later change that fails to reach
    // the leaf would show up as an old value.
    auto read = [&] {
        return std::tuple{t.position(), t.rotation(), t.lossyScale(), t.localToWorldMatrix()};
    };
    read();
    root->transform().SetLocalPosition({0, 5, 0});
    ExpectNear(t.position(), {1, 5, 0});
    root->transform().SetLocalEulerAngles({0, 0, 90});
    // +90 about z takes the leaf's offset (1, 0, 0) to (0, 1, 0), on top of the root's (0, 5, 0).
    ExpectNear(t.position(), {0, 6, 0});
    ExpectNear(t.localToWorldMatrix().MultiplyPoint3x4(Vector3::zero()), {0, 6, 0});
    middle->transform().SetLocalScale({3, 3, 3});
    ExpectNear(t.lossyScale(), {3, 3, 3});
    // The scale stretches the turned offset to (0, 3, 0), and 5 + 3 = 8.
    ExpectNear(t.position(), {0, 8, 0});
    read();
    // Passing false keeps the local values: the middle brings its scale of 3 along but loses the
    // root's turn and offset, leaving 3 * (1, 0, 0).
    middle->transform().SetParent(&other->transform(), false);
    ExpectNear(t.position(), {3, 0, 0});
    ExpectNear(t.rotation() * Vector3::right(), {1, 0, 0});
    read();
    // The middle and the leaf now hang under this object and go with it, so t must not be used
    // after this line.
    DestroyImmediate(other);
    EXPECT_EQ(GameObject::Find("leaf"), nullptr);
    ExpectNear(root->transform().localToWorldMatrix().MultiplyPoint3x4({1, 0, 0}), {0, 6, 0});
}

TEST_F(Transforms, ReparentKeepsOrResetsTheWorldPose) {
    GameObject* a = GameObject::Create("a");
    a->transform().SetPosition({1, 2, 3});
    GameObject* b = GameObject::Create("b");
    b->transform().SetPosition({5, 0, 0});
    b->transform().SetLocalScale({2, 1, 1});

    // Passing true keeps the world position, so the local x is recomputed as (1 - 5) / 2 = -2.
    a->transform().SetParent(&b->transform(), true);
    ExpectNear(a->transform().position(), {1, 2, 3});
    ExpectNear(a->transform().localPosition(), {-2, 2, 3});

    GameObject* c = GameObject::Create("c");
    c->transform().SetLocalPosition({1, 0, 0});
    c->transform().SetParent(&b->transform(), false);
    // The local x of 1 is kept, giving 5 + 2 * 1 = 7.
    ExpectNear(c->transform().position(), {7, 0, 0});
}

TEST_F(Transforms, ParentingUnderADescendantIsIgnored) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->transform());
    // Accepting this would close a loop in which a walk up the parents never ends, so both links
    // stay as they were.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
}

TEST_F(Transforms, FindWalksNamedPathsAndSiblingOrderCanChange) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", &root->transform());
    GameObject* b = GameObject::Create("b", &root->transform());
    GameObject* deep = GameObject::Create("deep", &b->transform());
    // The path starts below the transform it is called on, so the root's own name is not part of
    // it.
    EXPECT_EQ(root->transform().Find("b/deep"), &deep->transform());
    EXPECT_EQ(root->transform().Find("missing"), nullptr);
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(root->transform().GetChild(0), &b->transform());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
}

}  // namespace
