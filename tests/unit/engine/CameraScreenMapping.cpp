// The main camera choice and the mapping between screen pixels and the world, for a perspective
// and an orthographic camera placed as the game places its board camera.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "tests/unit/engine/MathExpect.h"

using namespace engine;
using engine::math_test::VectorNear;

namespace {

// Checks which camera Camera::main picks and that pixels, rays and world points convert into one
// another consistently. The mapping tests run once per Lens on the same tilted camera, so
// perspective and orthographic projection must meet the same expectations, while the CameraRays
// tests pin down each projection's own geometry. Rays are compared with points by perpendicular
// distance, which ignores where along the line the point lies. The fixtures reset the world first,
// and those that depend on pixels also set the screen size before asking a camera for anything.
float DistanceToLine(const Ray& ray, Vector3 point) {
    Vector3 d = ray.direction.normalized();
    Vector3 offset = point - ray.origin;
    return (offset - d * Vector3::Dot(offset, d)).magnitude();
}

class CameraMain : public ::testing::Test {
protected:
    // Camera::main searches the cameras of the whole world, so one left by an earlier test could
    // be picked.
    void SetUp() override { World::Reset(); }
};

TEST_F(CameraMain, PrefersTheTaggedCamera) {
    Camera* plain = GameObject::Create("Plain")->AddComponent<Camera>();
    GameObject* tagged = GameObject::Create("Tagged");
    tagged->SetTag("MainCamera");
    Camera* main = tagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), main);

    // With the tagged camera disabled the choice falls back to an untagged one: the tag is a
    // preference, not a requirement.
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), plain);
}

TEST_F(CameraMain, SkipsInactiveAndDisabledCamerasAndIsNullWithoutOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* off = GameObject::Create("Off");
    // The tag does not rescue a camera whose object is inactive.
    off->SetTag("MainCamera");
    off->AddComponent<Camera>();
    off->SetActive(false);
    Camera* disabled = GameObject::Create("Disabled")->AddComponent<Camera>();
    disabled->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);

    Camera* last = GameObject::Create("Last")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), last);
}

TEST_F(CameraMain, ForgetsDestroyedCameras) {
    GameObject* object = GameObject::Create("Camera");
    object->AddComponent<Camera>();
    DestroyImmediate(object);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(Camera::allCameras().empty());
}

struct Lens {
    const char* name;
    bool orthographic;
};
// GoogleTest prints a parameter through this operator, so a failure names the lens.
std::ostream& operator<<(std::ostream& out, const Lens& lens) {
    return out << lens.name;
}

class CameraScreenMapping : public ::testing::TestWithParam<Lens> {
protected:
    void SetUp() override {
        World::Reset();
        Screen::SetSize(540, 960);
        GameObject* object = GameObject::Create("Main Camera");
        object->SetTag("MainCamera");
        // Pitched 55 degrees down from a height of 27.5, the view axis meets the ground near z =
        // -22.1 + 27.5 / tan(55°) = -2.8. The world origin lies beyond that point and so appears
        // above the screen centre.
        object->transform().SetPosition({0, 27.5f, -22.1f});
        object->transform().SetEulerAngles({55, 0, 0});
        camera = object->AddComponent<Camera>();
        camera->orthographic = GetParam().orthographic;
        // This is half the visible height: 12 units over 960 pixels make 80 pixels per unit. It
        // matters for the orthographic lens, where x = 3 lands at 270 + 3 * 80 = 510.
        camera->orthographicSize = 6;
    }

    Camera* camera = nullptr;
};

TEST_P(CameraScreenMapping, PutsAPointStraightAheadAtTheScreenCentre) {
    Vector3 ahead = camera->transform().position() + camera->transform().forward() * 30.0f;
    // The z of a screen point is the depth along the view direction in world units, not a
    // normalized value.
    EXPECT_TRUE(VectorNear(camera->WorldToScreenPoint(ahead), {270, 480, 30}, 1e-3f));

    Ray centre = camera->ScreenPointToRay({270, 480});
    EXPECT_TRUE(VectorNear(centre.direction, camera->transform().forward()));
    EXPECT_LT(DistanceToLine(centre, ahead), 1e-4f);
}

TEST_P(CameraScreenMapping, SeesTheWorldOrigin) {
    Vector3 screen = camera->WorldToScreenPoint(Vector3::zero());
    EXPECT_NEAR(screen.x, 270.0f, 1e-3f);
    EXPECT_GT(screen.y, 0.0f);
    EXPECT_LT(screen.y, 960.0f);
    EXPECT_GT(screen.z, camera->nearClipPlane);
    EXPECT_LT(screen.z, camera->farClipPlane);
    // The board in front of the origin lies lower on the screen: the camera looks down.
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -5}).y, screen.y);
    EXPECT_GT(camera->WorldToScreenPoint({3, 0, 0}).x, screen.x);
}

TEST_P(CameraScreenMapping, CastsTheRayOfAProjectedPointBackThroughIt) {
    // Through the orthographic lens x = -4 maps to 270 - 320 = -50, so the round trip must also
    // hold outside the screen, without clamping.
    const Vector3 points[] = {{0, 0, 0}, {3.5f, 0, -4}, {-4, 1, 6}, {2, -1, 10}};
    for (Vector3 point : points) {
        Vector3 screen = camera->WorldToScreenPoint(point);
        Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
        EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
        EXPECT_LT(DistanceToLine(ray, point), 2e-3f) << math_test::Describe(point);
        // The distance to the line would be just as small for a ray pointing backwards, so the
        // direction needs its own check.
        EXPECT_GT(Vector3::Dot(point - ray.origin, ray.direction), 0.0f) << "the point lies ahead";
        EXPECT_TRUE(VectorNear(camera->ScreenToWorldPoint(screen), point, 2e-3f))
            << math_test::Describe(point);
    }
}

TEST_P(CameraScreenMapping, StartsRaysOnTheNearPlane) {
    Ray corner = camera->ScreenPointToRay({0, 960});
    Vector3 toOrigin = corner.origin - camera->transform().position();
    // The near plane is flat, so the offset is measured along the forward axis. A perspective
    // corner ray starts farther from the camera than nearClipPlane itself.
    EXPECT_NEAR(Vector3::Dot(toOrigin, camera->transform().forward()), camera->nearClipPlane, 1e-4f);
}

TEST_P(CameraScreenMapping, AgreesWithItsMatrices) {
    Vector3 point{1.5f, 0.5f, 3};
    // The right-hand matrix applies first: world to camera, then projection. Normalized
    // coordinates run from -1 to 1, so adding 1 and scaling by half the screen size gives pixels;
    // x = 0 becomes 270 and x = 1 becomes 540.
    Vector3 ndc = (camera->projectionMatrix() * camera->worldToCameraMatrix()).MultiplyPoint(point);
    Vector3 screen = camera->WorldToScreenPoint(point);
    EXPECT_NEAR(screen.x, (ndc.x + 1) * 270.0f, 1e-3f);
    EXPECT_NEAR(screen.y, (ndc.y + 1) * 480.0f, 1e-3f);
    EXPECT_TRUE(VectorNear(
        camera->cameraToWorldMatrix().MultiplyPoint3x4(camera->worldToCameraMatrix().MultiplyPoint3x4(point)),
        point, 1e-4f));
}

INSTANTIATE_TEST_SUITE_P(Lenses, CameraScreenMapping,
                         ::testing::Values(Lens{"perspective", false}, Lens{"orthographic", true}),
                         [](const auto& info) { return std::string(info.param.name); });

class CameraRays : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Screen::SetSize(400, 800);
    }
    // The screen size is process-wide, so a later test must not inherit 400 by 800.
    void TearDown() override { Screen::SetSize(540, 960); }
};

TEST_F(CameraRays, PerspectiveRaysSpreadByTheFieldOfView) {
    GameObject* object = GameObject::Create("Camera");
    Camera* camera = object->AddComponent<Camera>();
    camera->fieldOfView = 60;
    Ray top = camera->ScreenPointToRay({200, 800});
    // The field of view is the full vertical angle, so the top edge lies 60 / 2 = 30 degrees off
    // the axis.
    EXPECT_NEAR(Vector3::Angle(top.direction, Vector3::forward()), 30.0f, 1e-3f);
    EXPECT_GT(top.direction.y, 0.0f);
}

TEST_F(CameraRays, OrthographicRaysAreParallelAndSpanTheSize) {
    GameObject* object = GameObject::Create("Camera");
    Camera* camera = object->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 7;
    Ray topRight = camera->ScreenPointToRay({400, 800});
    EXPECT_TRUE(VectorNear(topRight.direction, Vector3::forward()));
    // The half-width is size times aspect, 7 * 400 / 800 = 3.5. The camera sits unrotated at the
    // world origin, so the ray starts at z = nearClipPlane.
    EXPECT_TRUE(VectorNear(topRight.origin, {3.5f, 7, camera->nearClipPlane}, 1e-4f));
    EXPECT_FLOAT_EQ(camera->aspect(), 0.5f);
}

}  // namespace
