// Vertical field of view and orthographic size from the screen's aspect.
#include "board/FOVScaler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

// Derives the main camera's vertical field of view and orthographic size from the screen's aspect:
// narrower screens keep the reference width, wider ones the reference height. Start applies both
// once, and Update repeats them only while updateInEditor is set.
void FOVScaler::Start() {
    cam = engine::Camera::main();
    FixFOVNormalCam();
    FixOrthoSize();
}

void FOVScaler::Update() {
    if (!updateInEditor)
        return;
    FixFOVNormalCam();
    FixOrthoSize();
}

void FOVScaler::FixFOVNormalCam() {
    if (cam == nullptr)
        cam = engine::Camera::main();
    if (cam == nullptr)
        return;
    float aspect = cam->aspect();
    float a = aspect <= defaultAspect ? aspect : defaultAspect;
    float halfRad = defaultFOV * engine::Mathf::Deg2Rad / 2.0f;
    // For aspects up to the default, defaultFOV is the horizontal angle, and dividing its
    // half-angle tangent by the aspect gives the vertical one. At 0.5625, 0.325 / 0.5625 is about
    // 0.577, or 60 degrees in all; wider screens keep that.
    cam->fieldOfView = 2.0f * std::atan(std::tan(halfRad) / a) * engine::Mathf::Rad2Deg;
}

void FOVScaler::FixOrthoSize() {
    if (cam == nullptr)
        cam = engine::Camera::main();
    if (cam == nullptr)
        return;
    float w = static_cast<float>(cam->pixelWidth());
    float h = static_cast<float>(cam->pixelHeight());
    if (cam->aspect() <= defaultAspect) {
        // A 1080 by 2400 screen gives 2.222 / 1.7778 * 5 = 6.25, which keeps the visible width of
        // the 9:16 view.
        cam->orthographicSize = (h / w) / 1.7777778f * defaultSize;
    } else {
        cam->orthographicSize = defaultSize;
    }
}
