// How a screen-space canvas scales its units to the screen: constant pixels, or a reference
// resolution blended between matching the screen's width and its height.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class CanvasScaler : public Component {
public:
    using KindClass = CanvasScaler;
    static constexpr std::uint16_t kKind = kKindCanvasScaler;
    CanvasScaler() : Component(kKind) {}

    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    /// ConstantPixelSize: pixels per canvas unit.
    float scaleFactor = 1;
    /// ScaleWithScreenSize: the layout's design size in canvas units.
    Vector2 referenceResolution{720, 1280};
    /// ScaleWithScreenSize: 0 follows the width ratio, 1 the height ratio, between them a
    /// blend in log space; clamped to [0, 1].
    float matchWidthOrHeight = 0;

    /// Pixels per canvas unit for a screen of that size in pixels; always positive.
    float ComputeScaleFactor(Vector2 screenPixels) const;
};

}  // namespace engine
