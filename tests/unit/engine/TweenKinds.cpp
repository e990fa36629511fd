// What each kind of tween writes: moves, axis moves, scale, rotations (fast and beyond 360),
// punches, jumps, linear paths and getter/setter tweens, at reference points and at the end.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// At this step frame counts read as time: 15 frames are 0.25 s and 60 are 1 s. Tests that need a
// finished tween run one frame extra or more, since the float sum may fall just short.
constexpr float kStep = 1.0f / 60.0f;

// The step can be replaced for reference tables whose times do not fall on 60 Hz frames.
void Frames(int count, float step = kStep) {
    for (int i = 0; i < count; ++i) World::Get().Step(step);
}

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    // Each axis is compared on its own, so the tolerance is a box and not a distance. A NaN
    // component fails, because its comparison is false.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not near (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult SameRotation(Quaternion actual, Vector3 expectedEuler) {
    Quaternion expected = Quaternion::Euler(expectedEuler);
    // A quaternion and its negation are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between them, so the limit accepts about 0.16
    // degrees of difference. Full turns cannot be told apart here: 360 degrees equals 0.
    if (std::fabs(Quaternion::Dot(actual, expected)) > 1.0f - 1e-6f)
        return ::testing::AssertionSuccess();
    Vector3 e = actual.eulerAngles();
    return ::testing::AssertionFailure()
           << "rotation reads (" << e.x << ", " << e.y << ", " << e.z << "), expected Euler ("
           << expectedEuler.x << ", " << expectedEuler.y << ", " << expectedEuler.z << ")";
}

class TweenKinds : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        parent = GameObject::Create("parent");
        // The offset makes world and local positions differ, (11, 2, 3) against (1, 2, 3), so a
        // tween that writes in the wrong space is caught.
        parent->transform().SetPosition({10, 0, 0});
        object = GameObject::Create("object", &parent->transform());
        object->transform().SetLocalPosition({1, 2, 3});
    }
    Transform& tr() { return object->transform(); }

    GameObject* parent = nullptr;
    GameObject* object = nullptr;
};

// One row per transform shortcut: the object starts at local (1, 2, 3) under a parent at (10, 0, 0),
// so world and local values differ. Each tween lasts 1 s after a 0.25 s delay.
struct KindCase {
    const char* name;
    // A function and not a ready tween, because the table is built before the fixture has created
    // any object.
    std::function<TweenPtr(Transform&)> make;
    // Picks the value the row is about: world position, local position or local scale. The three
    // expected values below are in that same space.
    std::function<Vector3(const Transform&)> read;
    Vector3 start;
    Vector3 atHalf;  // 0.5 s into the tween
    Vector3 end;
};

Vector3 WorldPosition(const Transform& t) {
    return t.position();
}
Vector3 LocalPosition(const Transform& t) {
    return t.localPosition();
}
Vector3 LocalScale(const Transform& t) {
    return t.localScale();
}

const KindCase kKindCases[] = {
    // Out-quad (the default) is 0.75 at half time.
    {"Move",
     [](Transform& t) {
         // From (11, 2, 3), three quarters of the way gives x = 11 + 0.75 x 2 = 12.5 and z = 3 -
         // 0.75 x 4 = 0.
         return Tweens::Move(t, {13, 2, -1}, 1);
     },
     WorldPosition,
     {11, 2, 3},
     {12.5f, 2, 0},
     {13, 2, -1}},
    {"LocalMove",
     [](Transform& t) {
         return Tweens::LocalMove(t, {3, 2, -1}, 1);
     },
     LocalPosition,
     {1, 2, 3},
     {2.5f, 2, 0},
     {3, 2, -1}},
    {"MoveX",
     [](Transform& t) { return Tweens::MoveX(t, 15, 1); },
     WorldPosition,
     {11, 2, 3},
     {14, 2, 3},
     {15, 2, 3}},
    // Linear is 0.5 at half time.
    {"LocalMoveY",
     [](Transform& t) {
         // The setters return a reference to the tween and not a TweenPtr, so the pointer is kept
         // in a variable to be returned. Half of the way from 2 to 6 is 4.
         auto tw = Tweens::LocalMoveY(t, 6, 1);
         tw->SetEase(Ease::Linear);
         return tw;
     },
     LocalPosition,
     {1, 2, 3},
     {1, 4, 3},
     {1, 6, 3}},
    {"LocalMoveZRelative",
     [](Transform& t) {
         // Relative makes -2 a change and not an end: 3 - 2 = 1, passing 3 - 0.75 x 2 = 1.5 at
         // half time.
         auto tw = Tweens::LocalMoveZ(t, -2, 1);
         tw->SetRelative();
         return tw;
     },
     LocalPosition,
     {1, 2, 3},
     {1, 2, 1.5f},
     {1, 2, 1}},
    // In-quad is 0.25 at half time.
    {"ScaleUniform",
     [](Transform& t) {
         // One number scales all three axes: 1 + 0.25 x 2 = 1.5 at half time.
         auto tw = Tweens::Scale(t, 3, 1);
         tw->SetEase(Ease::InQuad);
         return tw;
     },
     LocalScale,
     {1, 1, 1},
     {1.5f, 1.5f, 1.5f},
     {3, 3, 3}},
    {"Scale",
     [](Transform& t) {
         // The axes change by +1, -1 and +4, so at half time they read 1.75, 0.25 and 4. Zero is a
         // valid end.
         return Tweens::Scale(t, Vector3{2, 0, 5}, 1);
     },
     LocalScale,
     {1, 1, 1},
     {1.75f, 0.25f, 4},
     {2, 0, 5}},
};

// The fixture is a plain Test, so the parameter comes from WithParamInterface. Each row gets its
// own SetUp and fresh objects.
class TransformTweens : public TweenKinds, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TransformTweens, WaitForTheDelayThenEaseToTheExactEnd) {
    const KindCase& c = GetParam();
    TweenPtr tween = c.make(tr());
    tween->SetDelay(0.25f);
    Frames(15);  // the delay
    // The delay has just run out and no tween time has passed, so the start value must still
    // stand.
    EXPECT_TRUE(Near(c.read(tr()), c.start));
    Frames(30);
    EXPECT_TRUE(Near(c.read(tr()), c.atHalf));
    // Thirty frames are left; the extra one covers the rounding of the summed steps.
    Frames(31);
    EXPECT_TRUE(tween->IsComplete());
    // No tolerance here: the last write has to be the end value itself, not an interpolation that
    // comes close.
    EXPECT_TRUE(c.read(tr()).Equals(c.end)) << "not exactly at the end";
}

INSTANTIATE_TEST_SUITE_P(TweenKinds, TransformTweens, ::testing::ValuesIn(kKindCases),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(TweenKinds, AxisMoveWritesOnlyItsAxis) {
    // The object starts at local (1, 2, 3). A tween that wrote back the whole captured vector
    // would restore y = 2 and z = 3 over the values set below.
    Tweens::LocalMoveX(tr(), 5, 1);
    Frames(10);
    // Moved elsewhere while tweening: the other axes are kept.
    tr().SetLocalPosition({tr().localPosition().x, 7, 8});
    Frames(60);
    EXPECT_TRUE(tr().localPosition().Equals({5, 7, 8}));
}

struct RotateCase {
    const char* name;
    Vector3 from;
    Vector3 to;
    RotateMode mode;
    Vector3 atQuarter;  // linear ease, 0.25 s of 1 s
    Vector3 atHalf;
};

// Fast takes the shortest change on each axis: 0 to 270 becomes -90, a quarter of which is -22.5,
// and 720 becomes no change at all. Beyond360 uses the raw difference, so 270 reads 67.5 at a
// quarter. In the last row x goes 10 to 350 as -20 and z goes 350 to 10 as +20, both crossing
// zero.
const RotateCase kRotateCases[] = {
    {"FastTakesShortWay", {0, 0, 0}, {0, 270, 0}, RotateMode::Fast, {0, -22.5f, 0}, {0, -45, 0}},
    {"BeyondTurnsRawChange", {0, 0, 0}, {0, 270, 0}, RotateMode::FastBeyond360, {0, 67.5f, 0}, {0, 135, 0}},
    {"FastIgnoresFullTurns", {0, 0, 0}, {0, 720, 0}, RotateMode::Fast, {0, 0, 0}, {0, 0, 0}},
    {"BeyondSpinsTwice", {0, 0, 0}, {0, 720, 0}, RotateMode::FastBeyond360, {0, 180, 0}, {0, 360, 0}},
    // From a readback of 270, an end of 360 is +90 in both modes.
    {"FastFrom270To360", {0, 270, 0}, {0, 360, 0}, RotateMode::Fast, {0, 292.5f, 0}, {0, 315, 0}},
    {"BeyondFrom270To360", {0, 270, 0}, {0, 360, 0}, RotateMode::FastBeyond360, {0, 292.5f, 0}, {0, 315, 0}},
    {"FastWrapsEachAxis", {10, 0, 350}, {350, 90, 10}, RotateMode::Fast, {5, 22.5f, 355}, {0, 45, 0}},
};

class EulerRotation : public TweenKinds, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(EulerRotation, InterpolatesEachAxisByItsMode) {
    const RotateCase& c = GetParam();
    // Set as Euler angles because the tween starts from what the transform reads back, which
    // decides the change.
    tr().SetLocalEulerAngles(c.from);
    TweenPtr tween = Tweens::LocalRotate(tr(), c.to, 1, c.mode);
    tween->SetEase(Ease::Linear);
    Frames(15);
    EXPECT_TRUE(SameRotation(tr().localRotation(), c.atQuarter));
    Frames(15);
    EXPECT_TRUE(SameRotation(tr().localRotation(), c.atHalf));
    Frames(31);
    EXPECT_TRUE(SameRotation(tr().localRotation(), c.to));
}

INSTANTIATE_TEST_SUITE_P(TweenKinds, EulerRotation, ::testing::ValuesIn(kRotateCases),
                         [](const ::testing::TestParamInfo<RotateCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(TweenKinds, WorldRotateAndAxisAddModes) {
    // The child's world yaw is now 90, so half-way to a world end of 180 it reads 135. Taken as a
    // local rotation, the tween would read 180 there.
    parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    Tweens::Rotate(tr(), {0, 180, 0}, 1)->SetEase(Ease::Linear);
    Frames(30);
    EXPECT_TRUE(SameRotation(tr().rotation(), {0, 135, 0}));

    // Axis-add is relative and spins past a half turn: +270 about the local y from a tilted start.
    GameObject* spinner = GameObject::Create("spinner");
    spinner->transform().SetRotation(Quaternion::Euler(30, 0, 0));
    // The shortest way to +270 would be -90 and read -45 at half time; the axis-add mode has to
    // reach +135.
    Tweens::Rotate(spinner->transform(), {0, 270, 0}, 1, RotateMode::LocalAxisAdd)->SetEase(Ease::Linear);
    Frames(30);
    // The turn is multiplied on the right of the start rotation, which makes it a turn about the
    // tilted local axis and not the world one.
    Quaternion expected = Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 135, 0);
    EXPECT_GT(std::fabs(Quaternion::Dot(spinner->transform().rotation(), expected)), 1.0f - 1e-6f);
}

TEST_F(TweenKinds, QuaternionRotationSlerpsAndClampsOvershoot) {
    Quaternion end = Quaternion::Euler(0, 90, 0);
    Tweens::RotateQuaternion(tr(), end, 1)->SetEase(Ease::Linear);
    Frames(30);
    EXPECT_TRUE(SameRotation(tr().rotation(), {0, 45, 0}));
    // Out-back overshoots past 1 near its end; the spherical blend stops at the end rotation.
    GameObject* other = GameObject::Create("other");
    Tweens::RotateQuaternion(other->transform(), end, 1)->SetEase(Ease::OutBack);
    // At 35 frames, 0.583 s, out-back is near 1.1, so a blend without the clamp would read about
    // 99 degrees.
    Frames(35);
    EXPECT_TRUE(SameRotation(other->transform().rotation(), {0, 90, 0}));
}

// Punch rotation (0, 10, 0), 0.8 s, vibrato 5, elasticity 0.2: four swings of 0.08, 0.16, 0.24 and
// 0.32 s through +10, -1.5, +5, 0. The table times are multiples of 0.04 s, so that is the step.
TEST_F(TweenKinds, PunchRotationFollowsReferenceTable) {
    struct Row {
        int steps;  // of 0.04 s
        float yOffset;
    };
    // Each swing eases out-quad from the last target to the next, so its half-way row is 0.75 of
    // the change: 10 - 0.75 x 11.5 = 1.375 and -1.5 + 0.75 x 6.5 = 3.375. Step counts are relative
    // to the row before.
    const Row rows[] = {{1, 7.5f}, {1, 10}, {2, 1.375f}, {2, -1.5f}, {3, 3.375f}, {3, 5}, {4, 1.25f}, {4, 0}};
    tr().SetLocalRotation(Quaternion::identity());
    // Vibrato 5 x 0.8 s gives four swings. Strength drops by a quarter of 10 per swing, and the
    // backward swing is also multiplied by the elasticity: 7.5 x 0.2 = 1.5. The last target is 0.
    TweenPtr punch = Tweens::PunchRotation(tr(), {0, 10, 0}, 0.8f, 5, 0.2f);
    ASSERT_NE(punch, nullptr);
    int steps = 0;
    for (const Row& row : rows) {
        Frames(row.steps, 0.04f);
        steps += row.steps;
        SCOPED_TRACE(steps);
        Vector3 euler = tr().localEulerAngles();
        // Euler readback may give -1.5 as 358.5; DeltaAngle from 0 brings it back to a signed
        // offset.
        EXPECT_NEAR(Mathf::DeltaAngle(0, euler.y), row.yOffset, 1e-3f);
        EXPECT_NEAR(Mathf::DeltaAngle(0, euler.x), 0, 1e-4f);
    }
    Frames(1, 0.04f);  // twenty float steps of 0.04 may fall just short of 0.8
    EXPECT_TRUE(punch->IsComplete());
    // Exact equality: the punch must put the start rotation back and leave no rounding behind.
    EXPECT_EQ(tr().localRotation().w, 1.0f);
}

// (0, 0, 30), 0.5 s, vibrato 10, elasticity 1: five swings ending at (1, 3, 6, 10, 15) / 30 s,
// i.e. on 60 Hz frames 2, 6, 12, 20 and 30, at targets 30, -24, 18, -12 and 0.
TEST_F(TweenKinds, PunchSecondCaseHasFiveSwingsAndDecayingTargets) {
    tr().SetLocalRotation(Quaternion::identity());
    Tweens::PunchRotation(tr(), {0, 0, 30}, 0.5f, 10, 1.0f);
    // Swing lengths grow as 1, 2, 3, 4 and 5 parts of 1/30 s, or two frames each, so the running
    // sums are these frames. Strength falls by 30 / 5 = 6 per swing, and full elasticity keeps the
    // backward swings undamped.
    const int boundaryFrames[] = {2, 6, 12, 20, 30};
    const float targets[] = {30, -24, 18, -12, 0};
    int frame = 0;
    for (int i = 0; i < 5; ++i) {
        // The boundaries count from the start of the punch, so only the difference is stepped.
        Frames(boundaryFrames[i] - frame);
        frame = boundaryFrames[i];
        EXPECT_NEAR(Mathf::DeltaAngle(0, tr().localEulerAngles().z), targets[i], 1e-3f) << "swing " << i;
    }
}

TEST_F(TweenKinds, PunchSwingCountUsesSinglePrecision) {
    // 10 x 0.7 is exactly 7 in float: seven swings, the first peaking at 0.7 / 28 = 0.025 s.
    TweenPtr punch = Tweens::PunchPosition(tr(), {0, 1, 0}, 0.7f, 10, 1.0f);
    // In double precision ten times 0.7f is just under 7 and would truncate to six swings, the
    // first lasting 0.7 / 21 s. Then 0.025 s would not be the peak, and y would not yet read 2 + 1
    // = 3.
    Frames(1, 0.025f);
    EXPECT_TRUE(Near(tr().localPosition(), {1, 3, 3}, 1e-4f));
    Frames(40, 0.025f);
    EXPECT_TRUE(punch->IsComplete());
    EXPECT_TRUE(tr().localPosition().Equals({1, 2, 3})) << "a punch ends exactly where it began";
}

TEST_F(TweenKinds, PunchIgnoresEaseAndZeroDurationCreatesNothing) {
    TweenPtr punch = Tweens::PunchScale(tr(), {1, 1, 1}, 0.5f, 10, 1.0f);
    // Must have no effect: if the linear ease were taken, the scale below would read 1.5 and not
    // 1.75.
    punch->SetEase(Ease::Linear);
    Frames(1);  // 1/60 s of the first 1/30 s swing, out-quad: 0.75 of the way
    EXPECT_TRUE(Near(tr().localScale(), {1.75f, 1.75f, 1.75f}, 1e-4f));

    // Marks the log so that only entries written by the next call are counted.
    std::uint64_t mark = Log::Mark();
    // A punch of no duration returns null, so a caller with a variable duration must check the
    // pointer before chaining setters on it.
    EXPECT_EQ(Tweens::PunchRotation(tr(), {0, 10, 0}, 0.0f), nullptr);
    auto logged = Log::Since(mark);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].level, LogLevel::Warning);
}

// Jump of power 0.25, one hop, 0.3 s, from the origin; table times are multiples of 1/40 s.
struct JumpRow {
    int steps;           // of 1/40 s
    Vector3 toFirstEnd;  // end (1, 0, 0): (x, y)
    float yToRaisedEnd;  // end (0, 0.5, 0)
};

TEST_F(TweenKinds, JumpFollowsReferenceTableWithDefaultEase) {
    // With eased progress e the arc is 4 x 0.25 x e x (1 - e), and the height of the end point is
    // eased out-quad a second time. At a quarter e is 0.4375: the arc is 0.246094, and the raised
    // end adds 0.5 x 0.683594, which gives 0.587891.
    const JumpRow rows[] = {{3, {0.4375f, 0.246094f, 0}, 0.587891f},
                            {3, {0.75f, 0.1875f, 0}, 0.65625f},
                            {3, {0.9375f, 0.058594f, 0}, 0.556641f},
                            {3, {1, 0, 0}, 0.5f}};
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    TweenPtr jumpA = Tweens::Jump(a->transform(), {1, 0, 0}, 0.25f, 1, 0.3f);
    TweenPtr jumpB = Tweens::Jump(b->transform(), {0, 0.5f, 0}, 0.25f, 1, 0.3f);
    for (const JumpRow& row : rows) {
        Frames(row.steps, 1.0f / 40.0f);
        EXPECT_TRUE(Near(a->transform().position(), row.toFirstEnd, 1e-4f));
        EXPECT_NEAR(b->transform().position().y, row.yToRaisedEnd, 1e-4f);
    }
    Frames(1, 1.0f / 40.0f);  // twelve float steps may fall just short of 0.3
    EXPECT_TRUE(jumpA->IsComplete() && jumpB->IsComplete());
    EXPECT_TRUE(a->transform().position().Equals({1, 0, 0}));
    EXPECT_TRUE(b->transform().position().Equals({0, 0.5f, 0}));
}

TEST_F(TweenKinds, JumpWithLinearEaseAndSeveralHops) {
    GameObject* a = GameObject::Create("a");
    Tweens::Jump(a->transform(), {1, 0, 0}, 0.25f, 1, 0.3f)->SetEase(Ease::Linear);
    GameObject* b = GameObject::Create("b");
    // The two hops share the 0.3 s, so each lasts 0.15 s and covers 1 unit of z.
    Tweens::Jump(b->transform(), {0, 0, 2}, 1.0f, 2, 0.3f)->SetEase(Ease::Linear);
    Frames(6, 1.0f / 40.0f);
    EXPECT_TRUE(Near(a->transform().position(), {0.5f, 0.25f, 0}, 1e-4f));
    // Half-way through two hops is the landing between them.
    EXPECT_TRUE(Near(b->transform().position(), {0, 0, 1}, 1e-4f));
    // Now at 0.225 s, three quarters of the way: the top of the second hop at the full height of
    // 1.
    Frames(3, 1.0f / 40.0f);
    EXPECT_TRUE(Near(b->transform().position(), {0, 1, 1.5f}, 1e-4f));
}

// Linear path at 3 units/s from the origin through (1, 0, 0) and (1, 0, 2).
TEST_F(TweenKinds, SpeedBasedPathInsertsStartAndReportsEveryWaypoint) {
    GameObject* walker = GameObject::Create("walker");
    std::vector<std::pair<int, float>> reached;  // index, elapsed seconds
    // Once the tween is speed based, the last argument is a speed in units per second and no
    // longer a duration.
    TweenPtr path = Tweens::Path(walker->transform(), {{1, 0, 0}, {1, 0, 2}}, 3.0f);
    path->SetSpeedBased().SetEase(Ease::Linear).OnWaypointChange([&](int i) {
        // The callback reads the tween through the local variable, which is alive whenever frames
        // run in this test.
        reached.emplace_back(i, path->Elapsed());
    });
    EXPECT_FLOAT_EQ(path->Duration(), 3.0f) << "before start-up the given value";
    // The first tick measures the path from where the object stands: 1 + 2 = 3 units.
    Frames(1);
    EXPECT_NEAR(path->Duration(), 1.0f, 1e-6f) << "L = 3 over 3 units/s";
    Frames(29);
    // 0.5 s at 3 units/s is 1.5 units: the whole first leg and 0.5 of the second.
    EXPECT_TRUE(Near(walker->transform().position(), {1, 0, 0.5f}, 1e-4f));
    Frames(31);
    EXPECT_TRUE(path->IsComplete());
    EXPECT_TRUE(walker->transform().position().Equals({1, 0, 2}));
    ASSERT_EQ(reached.size(), 3u);
    // Index 0 is the start point put in front of the list, so the caller's own waypoints become 1
    // and 2.
    EXPECT_EQ(reached[0].first, 0);
    EXPECT_NEAR(reached[0].second, kStep, 1e-6f);
    EXPECT_EQ(reached[1].first, 1);
    EXPECT_GE(reached[1].second * 3.0f, 1.0f - 1e-5f);  // the first frame that reached (1, 0, 0)
    // One frame earlier the corner at 1/3 s had not been reached, so the report is neither early
    // nor late.
    EXPECT_LT(reached[1].second - kStep, 1.0f / 3.0f);
    EXPECT_EQ(reached[2].first, 2);
    EXPECT_NEAR(reached[2].second, 1.0f, 1e-6f);
}

TEST_F(TweenKinds, PathStartingOnFirstWaypointKeepsTheList) {
    GameObject* walker = GameObject::Create("walker");
    // The object already stands on the first waypoint, so no start is inserted: the indices match
    // the caller's list and only the 2-unit leg remains.
    walker->transform().SetPosition({1, 0, 0});
    std::vector<int> reached;
    TweenPtr path = Tweens::Path(walker->transform(), {{1, 0, 0}, {1, 0, 2}}, 3.0f);
    path->SetSpeedBased().SetEase(Ease::Linear).OnWaypointChange([&](int i) { reached.push_back(i); });
    Frames(1);
    EXPECT_NEAR(path->Duration(), 2.0f / 3.0f, 1e-6f);
    Frames(30);
    // 31 frames at 3 units/s are 1.55 units along z.
    EXPECT_TRUE(Near(walker->transform().position(), {1, 0, 1.55f}, 1e-4f));
    Frames(10);
    EXPECT_TRUE(path->IsComplete());
    EXPECT_EQ(reached, (std::vector<int>{0, 1}));
}

TEST_F(TweenKinds, PathReportsEachWaypointPassedInOneTick) {
    GameObject* walker = GameObject::Create("walker");
    std::vector<int> reached;
    Tweens::LocalPath(walker->transform(), {{0.1f, 0, 0}, {0.2f, 0, 0}, {0.3f, 0, 0}, {3, 0, 0}}, 1.0f)
        ->SetEase(Ease::Linear)
        .OnWaypointChange([&](int i) { reached.push_back(i); });
    World::Get().Step(0.3f);  // 0.9 units along: past inserted start and the first three waypoints
    // One long tick must report all the waypoints it passed, in order, and not just the last.
    // Index 4, at x = 3, is still ahead.
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(Near(walker->transform().localPosition(), {0.9f, 0, 0}, 1e-4f));
}

TEST_F(TweenKinds, FloatTweenCallsFromTheFirstTickAndEndsOnTo) {
    std::vector<float> values;
    TweenPtr tween = Tweens::Float(nullptr, 2, 10, 0.5f, [&](float v) { values.push_back(v); });
    EXPECT_TRUE(values.empty()) << "nothing at creation";
    Frames(1);
    ASSERT_EQ(values.size(), 1u);
    // Progress after one frame is 1/30. Out-quad, 1 - (1 - u) x (1 - u), is the same as u x (2 -
    // u).
    float u = kStep / 0.5f;
    EXPECT_NEAR(values[0], 2 + 8 * u * (2 - u), 1e-4f) << "out-quad by default";
    Frames(14);
    EXPECT_NEAR(values.back(), 8.0f, 1e-4f);  // half time: 2 + 8 x 0.75
    tween->Complete();
    // Fifteen ticks and one more call from Complete, which hands over exactly 10. After that the
    // tween is finished and calls no more.
    EXPECT_EQ(values.size(), 16u);
    EXPECT_EQ(values.back(), 10.0f);
    Frames(5);
    EXPECT_EQ(values.size(), 16u);
}

TEST_F(TweenKinds, GetterSetterTweensForVectorsAndColours) {
    Vector3 v{1, 1, 1};
    Color c{1, 0, 0, 1};
    Color faded{0.2f, 0.4f, 0.6f, 1};
    Tweens::ToVector3(
        nullptr, [&] { return v; }, [&](Vector3 x) { v = x; }, {3, 5, 1}, 1)
        ->SetEase(Ease::Linear);
    Tweens::ToColor(
        nullptr, [&] { return c; }, [&](Color x) { c = x; }, Color{0, 0, 1, 0}, 1)
        ->SetEase(Ease::Linear);
    Tweens::ToAlpha(
        nullptr, [&] { return faded; }, [&](Color x) { faded = x; }, 0.0f, 1)
        ->SetEase(Ease::Linear);
    Frames(30);
    EXPECT_TRUE(Near(v, {2, 3, 1}));
    EXPECT_NEAR(c.r, 0.5f, 1e-4f);
    EXPECT_NEAR(c.b, 0.5f, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    // RGB changed elsewhere while fading: the fade writes only alpha and keeps it.
    faded.r = 0.9f;
    Frames(31);
    EXPECT_EQ(c, (Color{0, 0, 1, 0}));
    // Red keeps the 0.9 set half-way, so the colour has to be read again while fading. Writing
    // back the one captured at the start would restore 0.2.
    EXPECT_EQ(faded, (Color{0.9f, 0.4f, 0.6f, 0}));
}

TEST_F(TweenKinds, LoopsRestartYoyoAndIncrement) {
    float restart = 0, yoyo = 0, incremental = 0;
    Tweens::Float(nullptr, 0, 1, 0.5f, [&](float v) { restart = v; })->SetEase(Ease::Linear).SetLoops(2);
    Tweens::Float(nullptr, 0, 1, 0.5f, [&](float v) { yoyo = v; })
        ->SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo);
    // Each loop continues from where the last one ended: 1 + 0.5 half-way through the second, and
    // 3 after the third.
    Tweens::Float(nullptr, 0, 1, 0.5f, [&](float v) { incremental = v; })
        ->SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental);
    Frames(45);  // 0.75 s: half-way through the second loop
    // Restart and yoyo agree half-way through a loop; only the reading at 0.95 s tells 0.9 going
    // up from 0.1 coming back.
    EXPECT_NEAR(restart, 0.5f, 1e-4f);
    EXPECT_NEAR(yoyo, 0.5f, 1e-4f);
    EXPECT_NEAR(incremental, 1.5f, 1e-4f);
    Frames(12);  // 0.95 s
    EXPECT_NEAR(restart, 0.9f, 1e-4f);
    EXPECT_NEAR(yoyo, 0.1f, 1e-4f);
    Frames(40);
    EXPECT_EQ(restart, 1.0f);
    // An even number of yoyo loops ends back at the start value.
    EXPECT_EQ(yoyo, 0.0f);
    EXPECT_NEAR(incremental, 3.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
