// The view into the scene: projection, placement and the mapping between screen pixels and the
// world. The camera looks along its transform's +z with +y up (left-handed); screen pixels have
// their origin at the bottom-left of the screen, which it fills.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    /// The first enabled camera on an active object tagged "MainCamera", else the first enabled
    /// camera on an active object (creation order); null when there is none.
    static Camera* main();
    /// Every live camera, in creation order (enabled or not).
    static const std::vector<Camera*>& allCameras();

    /// Vertical, in degrees.
    float fieldOfView = 60;
    bool orthographic = false;
    /// Half the view's height in world units.
    float orthographicSize = 5;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
    /// Cameras draw in increasing depth order.
    float depth = 0;

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    /// View space to OpenGL clip space (see Matrix4x4::Perspective and Ortho).
    Matrix4x4 projectionMatrix() const;
    /// World to the camera's own frame: position and rotation only, the transform's scale is ignored.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;

    /// From the near plane through the pixel, with a unit direction.
    Ray ScreenPointToRay(Vector2 screenPixels) const;
    /// x, y in pixels; z is the depth along the view direction in world units (negative behind).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// The inverse: the point at depth z (world units along the view direction) under pixel (x, y).
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

private:
    /// Pixel to [-1, 1] on both axes.
    Vector2 ScreenToNdc(Vector2 screenPixels) const;
    /// Half the view's width and height at depth 1 (perspective) or at any depth (orthographic).
    Vector2 HalfExtent() const;
};

}  // namespace engine
