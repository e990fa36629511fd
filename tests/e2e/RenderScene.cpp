// The 3D pass drawn for real: mesh colours where the camera projects them, lighting, blending,
// outline rings, particles and the stickman poses.
#include <gtest/gtest.h>

#include "RenderHarness.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

namespace {

// Builds small scenes from scratch, draws them through the shared window and checks single pixels
// or small areas of the result. The fixture empties the world before each test and offers helpers
// for a camera, a light and coloured meshes. Tests then step the world, capture a frame and use
// the camera's own projection to find the pixel for a world point. A derived fixture adds a
// jointless stickman made of separate parts to check its animated poses. The background colour is
// shared, so "nothing drawn here" can be tested too.
const Color kBackground(0.1f, 0.12f, 0.16f, 1);

class SceneDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        // Objects left by the previous test would otherwise show up in this one's frames. The
        // window itself stays open between tests.
        engine::World::Reset();
        ASSERT_NE(e2e::Window(), nullptr);
    }

    engine::Camera* MakeCamera(bool orthographic, Vector3 position = {0, 0, -10}) {
        GameObject* go = GameObject::Create("Camera");
        go->SetTag("MainCamera");
        go->transform().SetPosition(position);
        auto* camera = go->AddComponent<engine::Camera>();
        camera->orthographic = orthographic;
        // Set for perspective cameras as well, where it lies ready for a test that switches the
        // projection later.
        camera->orthographicSize = 4;
        camera->backgroundColor = kBackground;
        return camera;
    }
    engine::Light* MakeLight(Vector3 euler = {40, 20, 0}) {
        GameObject* go = GameObject::Create("Light");
        go->transform().SetEulerAngles(euler);
        return go->AddComponent<engine::Light>();
    }
    // The position is local, so it is relative to the parent when one is given and a world
    // position otherwise. Each mesh gets a material of its own, so changing one colour cannot
    // affect another object.
    engine::MeshRenderer* MakeMesh(const char* name, engine::MeshPtr mesh, Vector3 position, Color color,
                                   engine::Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform().SetLocalPosition(position);
        return go->AddComponent<engine::MeshRenderer>(std::move(mesh), engine::Material::Create(name, color));
    }
    // Advances the world in fixed steps of 1/60 second, so 30 frames are half a second whatever
    // the machine's speed. Drawing happens only in Capture.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine::World::Get().Step(1.0f / 60);
    }
};

// The parameter says whether the camera is orthographic, so the same scene is checked under both
// projections.
class MeshColours : public SceneDrawing, public ::testing::WithParamInterface<bool> {};

TEST_P(MeshColours, ShowWhereTheCameraProjectsThem) {
    engine::Camera* camera = MakeCamera(GetParam());
    MakeLight();
    MakeMesh("Red", Mesh::Box({1.4f, 1.4f, 1.4f}), {-1.6f, 1.8f, 0}, Color(0.9f, 0.15f, 0.1f));
    MakeMesh("Green", Mesh::Sphere(0.8f), {1.6f, 1.8f, 0}, Color(0.15f, 0.8f, 0.2f));
    MakeMesh("Blue", Mesh::Box({2.0f, 1.0f, 1.0f}), {0, -2.2f, 0}, Color(0.15f, 0.25f, 0.9f));
    Frames(1);
    e2e::Frame frame = e2e::Capture(GetParam() ? "colours_ortho" : "colours_perspective");
    // A failed capture has width 0; stopping here avoids a run of misleading colour failures.
    ASSERT_EQ(frame.width, e2e::kWidth);

    struct Probe {
        Vector3 world;
        int channel;
    };
    // Each probe is the centre of one mesh with the channel its colour should lead in: 0 red, 1
    // green, 2 blue. Comparing channels rather than exact values lets lighting change the
    // brightness.
    for (const Probe& p : {Probe{{-1.6f, 1.8f, 0}, 0}, Probe{{1.6f, 1.8f, 0}, 1}, Probe{{0, -2.2f, 0}, 2}}) {
        Vector3 screen = camera->WorldToScreenPoint(p.world);
        Color seen = frame.At(screen);
        EXPECT_TRUE(e2e::Dominant(seen, p.channel)) << "channel " << p.channel << " at (" << screen.x << ", "
                                                    << screen.y << "): " << e2e::Describe(seen);
    }
    // Two opposite corners lie outside all three meshes and must keep the clear colour. Only a
    // tolerance of 0.01 is allowed since no light should reach the background.
    EXPECT_TRUE(e2e::Near(frame.At(4, 4), kBackground, 0.01f)) << e2e::Describe(frame.At(4, 4));
    EXPECT_TRUE(e2e::Near(frame.At(e2e::kWidth - 4, e2e::kHeight - 4), kBackground, 0.01f));
}

INSTANTIATE_TEST_SUITE_P(Projections, MeshColours, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Orthographic" : "Perspective"; });

TEST_F(SceneDrawing, SunlitSideIsBrighterThanTheShadedSide) {
    engine::Camera* camera = MakeCamera(false);
    MakeLight({0, 90, 0})->transform().SetEulerAngles({0, 90, 0});  // shining along +x: lights the -x side
    MakeMesh("Ball", Mesh::Sphere(1.5f, 48, 32), {0, 0, 0}, Color(0.8f, 0.8f, 0.8f));
    Frames(1);
    e2e::Frame frame = e2e::Capture("lighting");
    // Both points lie just inside the ball, about 1.35 from the centre against a radius of 1.5, so
    // their pixels fall on its surface. They mirror each other in x, which leaves the light as the
    // only reason for a difference.
    Color lit = frame.At(camera->WorldToScreenPoint({-1.0f, 0, -0.9f}));
    Color shaded = frame.At(camera->WorldToScreenPoint({1.0f, 0, -0.9f}));
    EXPECT_GT(lit.r, shaded.r + 0.15f) << e2e::Describe(lit) << " vs " << e2e::Describe(shaded);
    // Ambient light keeps the far side from going black.
    EXPECT_GT(shaded.r, 0.2f);
}

TEST_F(SceneDrawing, TransparentMeshesBlendBackToFront) {
    engine::Camera* camera = MakeCamera(false);
    MakeLight();
    // The near pane is created first: drawing in creation order would put the far one on top.
    MakeMesh("Near", Mesh::Box({2, 2, 0.1f}), {1, 0, -2}, Color(1, 0, 0, 0.5f));
    MakeMesh("Far", Mesh::Box({2, 2, 0.1f}), {1, 0, 0}, Color(0, 1, 0, 0.5f));
    MakeMesh("Wall", Mesh::Box({2, 2, 0.1f}), {-1.5f, 0, 2}, Color(0.1f, 0.2f, 0.95f));
    MakeMesh("Glass", Mesh::Box({1.5f, 1.5f, 0.1f}), {-1.5f, 0, 0}, Color(1, 1, 1, 0.4f));
    Frames(1);
    e2e::Frame frame = e2e::Capture("transparency");
    // The line from the camera at z = -10 through this point meets the far pane at x = 1.2 * 10 /
    // 8 = 1.5, inside its 0 to 2 span, so both panes cover the pixel. Before lighting, green then
    // red over the background gives about (0.53, 0.28, 0.04); the wrong order gives about (0.28,
    // 0.53, 0.04), and the red check fails.
    Color overlap = frame.At(camera->WorldToScreenPoint({1.2f, 0, -2}));
    EXPECT_GT(overlap.r, overlap.g + 0.1f) << e2e::Describe(overlap);
    EXPECT_GT(overlap.g, 0.1f) << "the far pane shows through: " << e2e::Describe(overlap);
    Color throughGlass = frame.At(camera->WorldToScreenPoint({-1.5f, 0, 0}));
    // Seen from the camera this point passes the glass plane at x = -0.5, clear of the glass edge
    // at -0.75, so the wall shows alone.
    Color wallOnly = frame.At(camera->WorldToScreenPoint({-0.6f, 0, 2}));
    EXPECT_TRUE(e2e::Dominant(wallOnly, 2)) << e2e::Describe(wallOnly);
    // White glass at alpha 0.4 lifts the wall's red from 0.1 to about 0.46 before lighting, while
    // the blue of the wall must still come through.
    EXPECT_GT(throughGlass.r, wallOnly.r + 0.15f) << e2e::Describe(throughGlass);
    EXPECT_GT(throughGlass.b, 0.4f) << e2e::Describe(throughGlass);
}

// Pixels of the ring to the right of a box's projected edge, and how far the ring reaches.
struct Ring {
    // Counted in pixels; 0 means no ring was found.
    int thickness = 0;
    // True when the pixel 60 to the right of the edge shows plain background, so the ring has
    // ended by then.
    bool clearBeyond = false;
};

// Walks 60 pixels to the right from the projected edge and counts the magenta ones. The edge
// passed in must be the box's outermost one on screen, or the walk would start on the box or in
// the open.
Ring MeasureRing(const e2e::Frame& frame, const engine::Camera& camera, Vector3 edgeWorld) {
    Vector3 edge = camera.WorldToScreenPoint(edgeWorld);
    Ring ring;
    // The green limit rejects the near-white box and the red limit rejects the dark background, so
    // only the outline colour is counted.
    auto magenta = [](Color c) { return c.r > 0.6f && c.b > 0.6f && c.g < 0.35f; };
    for (int dx = 0; dx < 60; ++dx) {
        if (magenta(frame.At(edge.x + static_cast<float>(dx), edge.y)))
            ++ring.thickness;
    }
    ring.clearBeyond = e2e::Near(frame.At(edge.x + 60, edge.y), kBackground, 0.02f);
    return ring;
}

TEST_F(SceneDrawing, OutlineDrawsARingAroundTheMesh) {
    engine::Camera* camera = MakeCamera(false, {0, 0, -12});
    MakeLight();
    auto* box = MakeMesh("Box", Mesh::Box({2, 2, 2}), {0, 0, 0}, Color(0.95f, 0.95f, 0.95f));
    auto* outline = box->gameObject().AddComponent<engine::Outline>();
    outline->outlineWidth = 4;
    outline->outlineColor = Color(1, 0, 1);
    Frames(1);
    e2e::Frame frame = e2e::Capture("outline_perspective");
    // The right edge of the front face. In perspective the nearer face projects wider than the
    // back one, so this is the box's silhouette.
    Ring ring = MeasureRing(frame, *camera, {1, 0, -1});
    EXPECT_GE(ring.thickness, 2);
    EXPECT_LE(ring.thickness, 12);
    EXPECT_TRUE(ring.clearBeyond);
    Color inside = frame.At(camera->WorldToScreenPoint({0, 0, -1}));
    // The outline colour has no green, so a high green value means the white box covers the
    // outline here.
    EXPECT_GT(inside.g, 0.6f) << "the hull stays behind the mesh: " << e2e::Describe(inside);

    // The orthographic cameras are given 20 times the width for the same look.
    camera->orthographic = true;
    camera->orthographicSize = 4;
    outline->outlineWidth = 80;
    Frames(1);
    Ring ortho = MeasureRing(e2e::Capture("outline_orthographic"), *camera, {1, 0, -1});
    // The two looks need only agree within a factor of two. The division is whole-number: a
    // perspective ring of 5 pixels allows 2 to 10.
    EXPECT_GE(ortho.thickness, ring.thickness / 2);
    EXPECT_LE(ortho.thickness, ring.thickness * 2);
    EXPECT_TRUE(ortho.clearBeyond);

    // A last check that the magenta pixels came from the outline: with it disabled none may
    // remain.
    outline->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(MeasureRing(e2e::Capture("outline_off"), *camera, {1, 0, -1}).thickness, 0);
}

TEST_F(SceneDrawing, ParticlesShowAsDiscsAtTheirPositions) {
    engine::Camera* camera = MakeCamera(false);
    GameObject* go = GameObject::Create("Sparks");
    go->transform().SetPosition({1, 1, 0});
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    // With no automatic start, the particles come from the Emit call below. Zero speed and zero
    // radius keep all five on the emitter, so one known point can be probed.
    ps->playOnAwake = false;
    ps->startSpeed = 0;
    ps->shapeRadius = 0;
    ps->startSize = 0.8f;
    ps->startColor = Color(0.1f, 0.95f, 0.95f);
    ps->simulationSpace = engine::ParticleSimulationSpace::World;
    ps->Emit(5);
    Frames(1);
    e2e::Frame frame = e2e::Capture("particles");
    Vector3 at = camera->WorldToScreenPoint({1, 1, 0});
    // Radius 4 covers 9 x 9 = 81 pixels, and more than 60 must be cyan, so a few stray dots would
    // not pass.
    int cyan = frame.Count({at.x, at.y}, 4, [](Color c) { return c.g > 0.6f && c.b > 0.6f && c.r < 0.4f; });
    EXPECT_GT(cyan, 60);
    EXPECT_TRUE(e2e::Near(frame.At(camera->WorldToScreenPoint({-1, -1, 0})), kBackground, 0.02f));
}

// Shows poses through pixels alone: one test compares whole frames, the other counts arm-coloured
// pixels over the head. Each test must call BuildStickman first, because the camera and animator
// pointers are null until then.
class StickmanPoses : public SceneDrawing {
protected:
    void BuildStickman() {
        camera_ = MakeCamera(false, {0, 1, -6});
        MakeLight();
        GameObject* root = GameObject::Create("Stickman");
        animator_ = root->AddComponent<engine::Animator>();
        // The parameters are added here so that the tests can set them by name afterwards.
        for (const char* p : {"isWalking", "withoutCart", "withoutCart2"}) animator_->AddBool(p);
        GameObject* body = GameObject::Create("Body", &root->transform());
        // Adds one limb under the body with its own mesh and material. Positions and angles are
        // relative to the body.
        auto part = [&](const char* name, engine::MeshPtr mesh, Vector3 at, Vector3 euler, Color color) {
            GameObject* go = GameObject::Create(name, &body->transform());
            go->transform().SetLocalPosition(at);
            go->transform().SetLocalEulerAngles(euler);
            auto* r = go->AddComponent<engine::SkinnedMeshRenderer>(std::move(mesh),
                                                                    engine::Material::Create(name, color));
            (void)r;
        };
        // Only the arms are red, which lets RedAboveHead tell them from the white torso, head and
        // legs.
        const Color white(0.95f, 0.95f, 0.95f), red(0.95f, 0.1f, 0.1f);
        part("Torso", Mesh::Capsule(0.22f, 0.8f), {0, 0.95f, 0}, {}, white);
        part("Head", Mesh::Sphere(0.24f), {0, 1.62f, 0}, {}, white);
        part("Arm L", Mesh::Capsule(0.08f, 0.62f), {-0.3f, 1.05f, 0.12f}, {-35, 0, 12}, red);
        part("Arm R", Mesh::Capsule(0.08f, 0.62f), {0.3f, 1.05f, 0.12f}, {-35, 0, -12}, red);
        part("Leg L", Mesh::Capsule(0.09f, 0.62f), {-0.12f, 0.31f, 0}, {}, white);
        part("Leg R", Mesh::Capsule(0.09f, 0.62f), {0.12f, 0.31f, 0}, {}, white);
        // Seen from behind, the way the board's camera sees the stickmen.
        root->transform().SetEulerAngles({0, 0, 0});
    }
    /// Red (arm) pixels above the middle of the head.
    int RedAboveHead(const e2e::Frame& frame) {
        // The head's centre is at 1.62 and its radius is 0.24, so 1.75 lies within its upper half.
        // From there a block 120 pixels wide and 60 high is searched.
        Vector3 top = camera_->WorldToScreenPoint({0, 1.75f, 0});
        int n = 0;
        for (int y = static_cast<int>(top.y); y < static_cast<int>(top.y) + 60; ++y) {
            for (int x = static_cast<int>(top.x) - 60; x < static_cast<int>(top.x) + 60; ++x) {
                Color c = frame.At(static_cast<float>(x), static_cast<float>(y));
                // White fails the green limit, and points outside the frame read -1 and are not
                // counted.
                if (c.r > 0.5f && c.g < 0.3f)
                    ++n;
            }
        }
        return n;
    }
    engine::Camera* camera_ = nullptr;
    engine::Animator* animator_ = nullptr;
};

TEST_F(StickmanPoses, WalkingMovesTheLimbsAndSpeedZeroFreezesThem) {
    BuildStickman();
    animator_->SetBool("isWalking", true);
    Frames(20);
    e2e::Frame a = e2e::Capture("walk_a");
    Frames(9);
    e2e::Frame b = e2e::Capture("walk_b");
    // Frames are compared byte for byte, so any visible movement in the 9 steps between them, 0.15
    // seconds, is enough.
    EXPECT_FALSE(a == b) << "a walking stickman changes pose between frames";

    animator_->speed = 0;
    // One step after the speed change comes before the reference picture, so both frozen frames
    // are taken with speed 0 already in effect.
    Frames(1);
    e2e::Frame c = e2e::Capture("frozen_a");
    Frames(9);
    e2e::Frame d = e2e::Capture("frozen_b");
    EXPECT_TRUE(c == d) << "speed 0 freezes the pose";
}

TEST_F(StickmanPoses, CarryingOverTheHeadRaisesTheArms) {
    BuildStickman();
    Frames(2);
    // The baseline matters: without it, arms that were raised from the start would satisfy the
    // final check.
    EXPECT_EQ(RedAboveHead(e2e::Capture("arms_down")), 0);
    animator_->SetBool("withoutCart2", true);
    // Half a second of steps gives the arms time to move before they are counted.
    Frames(30);
    EXPECT_GT(RedAboveHead(e2e::Capture("arms_up")), 20);
}

}  // namespace
