// The canvas fit, from the main camera's aspect.
#include "framework/CanvasModifier.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace StandardAssets {

// Apply gives the canvas the main camera and scales from the reference size, with MatchFor
// choosing the side to match. Rounding down to tenths makes the width match reach past 9:16 to
// just under 0.6: 0.5625 becomes 0.5 and gives 0, while 0.75 becomes 0.7 and gives 1.
float CanvasModifier::MatchFor(float aspect) {
    return std::floor(aspect * 10.0f) / 10.0f <= 0.5f ? 0.0f : 1.0f;
}

void CanvasModifier::Awake() {
    Apply();
}

void CanvasModifier::Apply() {
    engine::Camera* camera = engine::Camera::main();
    if (auto* canvas = gameObject().GetComponent<engine::Canvas>())
        canvas->worldCamera = camera;
    auto* scaler = gameObject().GetComponent<engine::CanvasScaler>();
    if (scaler == nullptr)
        return;
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    scaler->matchWidthOrHeight = MatchFor(camera != nullptr ? camera->aspect() : engine::Screen::aspect());
}

}  // namespace StandardAssets
