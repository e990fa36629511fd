// Fits a screen canvas to the screen's shape: scaled from 720 x 1280, matching the width on
// phones of 9:16 or narrower and the height on wider screens.
#pragma once

#include "engine/core/Component.h"

namespace StandardAssets {

class CanvasModifier : public engine::Component {
public:
    /// 0 (match width) when floor(aspect x 10) / 10 <= 0.5, else 1 (match height).
    static float MatchFor(float aspect);
    /// Applies the fit now (it also runs when the canvas is created).
    void Apply();

protected:
    void Awake() override;
};

}  // namespace StandardAssets
