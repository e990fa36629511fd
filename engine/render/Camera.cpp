// Camera registry, projection and the screen/world mappings.
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"

namespace engine {

namespace {
// Tracks live cameras and converts between pixels and world positions. The constructor and
// destructor maintain the list, from which main() chooses. Pixels become world points through
// ScreenToNdc, HalfExtent and the transform; the way back runs through worldToCameraMatrix and
// projectionMatrix. Both paths must agree on aspect, field of view and orthographic size, or they
// stop being inverses.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// A camera stays in the registry until its destructor runs, so one already marked for destruction,
// itself or through its object, has to be rejected here.
bool Usable(const Camera& camera) {
    return camera.isActiveAndEnabled() && !camera.destroyRequested() &&
           !camera.gameObject().destroyRequested();
}
}  // namespace

Camera::Camera() {
    Registry().push_back(this);
}

Camera::~Camera() {
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<Camera*>& Camera::allCameras() {
    return Registry();
}

Camera* Camera::main() {
    Camera* fallback = nullptr;
    for (Camera* camera : Registry()) {
        if (!Usable(*camera))
            continue;
        if (camera->gameObject().tag() == "MainCamera")
            return camera;
        // Only the first usable camera is remembered; the loop goes on because a tagged one may
        // still follow.
        if (fallback == nullptr)
            fallback = camera;
    }
    return fallback;
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        float halfWidth = orthographicSize * aspect();
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane,
                                farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Undoes cameraToWorldMatrix in reverse order: the translation is removed first, then the
    // rotation.
    return Matrix4x4::Rotate(Quaternion::Inverse(t.rotation())) * Matrix4x4::Translate(-t.position());
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one());
}

Vector2 Camera::ScreenToNdc(Vector2 screenPixels) const {
    // On a screen 1920 pixels wide, x = 1440 gives 1440 / 1920 * 2 - 1 = 0.5.
    return {screenPixels.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f,
            screenPixels.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f};
}

Vector2 Camera::HalfExtent() const {
    // A 60 degree field of view gives tan(30°), about 0.577, at depth 1.
    float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    return {halfHeight * aspect(), halfHeight};
}

Ray Camera::ScreenPointToRay(Vector2 screenPixels) const {
    Vector2 ndc = ScreenToNdc(screenPixels);
    Vector2 half = HalfExtent();
    const Transform& t = transform();
    Quaternion rotation = t.rotation();
    Ray ray;
    if (orthographic) {
        ray.origin = t.position() + rotation * Vector3(ndc.x * half.x, ndc.y * half.y, nearClipPlane);
        ray.direction = rotation * Vector3::forward();
    } else {
        Vector3 throughPixel{ndc.x * half.x, ndc.y * half.y, 1.0f};
        // Scaling the unnormalised vector, whose z is 1, puts the origin on the near plane; a unit
        // vector would put it on a sphere around the camera.
        ray.origin = t.position() + rotation * (throughPixel * nearClipPlane);
        ray.direction = (rotation * throughPixel).normalized();
    }
    return ray;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    // On the camera plane a perspective point has no screen position; report the centre.
    float w = std::fabs(clip.w) > 1e-20f ? clip.w : 1.0f;
    // Reverses ScreenToNdc, so 0.5 becomes pixel 1440 of 1920. The third value is view depth, not
    // clip depth, which is what ScreenToWorldPoint expects.
    return {(clip.x / w + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
            (clip.y / w + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), view.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector2 ndc = ScreenToNdc({screen.x, screen.y});
    Vector2 half = HalfExtent();
    // A perspective view widens in proportion to depth, and HalfExtent is measured at depth 1; an
    // orthographic view keeps its width.
    float spread = orthographic ? 1.0f : screen.z;
    Vector3 view{ndc.x * half.x * spread, ndc.y * half.y * spread, screen.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * view;
}

}  // namespace engine
