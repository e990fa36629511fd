// The scale factor of a canvas from its scaling mode and the screen size.
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screenPixels) const {
    float factor = scaleFactor;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
        auto ratio = [](float screen, float reference) {
            return reference > 0 && screen > 0 ? screen / reference : 1.0f;
        };
        // Blending the logarithms keeps the blend symmetric: halving one axis and doubling the
        // other at match 0.5 gives a factor of 1.
        float logWidth = std::log2(ratio(screenPixels.x, referenceResolution.x));
        float logHeight = std::log2(ratio(screenPixels.y, referenceResolution.y));
        factor = std::exp2(Mathf::Lerp(logWidth, logHeight, Mathf::Clamp01(matchWidthOrHeight)));
    }
    return std::isfinite(factor) && factor > 0 ? factor : 1.0f;
}

}  // namespace engine
