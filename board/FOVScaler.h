// Fits the main camera to the screen's shape so the board made for 9:16 portrait stays visible.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Camera;
}

class FOVScaler : public engine::Component {
public:
    engine::Camera* cam = nullptr;
    bool updateInEditor = false;
    float defaultFOV = 35.98339f;
    float defaultSize = 5;
    float defaultAspect = 0.5625f;

    void FixFOVNormalCam();
    void FixOrthoSize();

protected:
    void Start() override;
    void Update() override;
};
