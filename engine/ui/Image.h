// A UI rectangle drawn solid, rounded, or with a sprite from assets/sprites; optionally sliced
// (nine-patch) or partly filled.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    /// Sprite resource name under assets/sprites; empty draws a solid rectangle.
    std::string sprite;
    /// A picture made at run time (a baked gradient); drawn instead of `sprite` when set.
    std::shared_ptr<const Sprite> runtimeSprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Where a fill starts: 0 left/bottom (linear) or the first corner or edge (radial).
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Keeps the sprite's aspect inside the rect instead of stretching it.
    bool preserveAspect = false;
    /// Rounded corners of a solid rectangle, in local units; 0 is square.
    float cornerRadius = 0;

    /// Portion shown by a Filled image, in [0, 1].
    float fillAmount() const { return fillAmount_; }
    /// Clamped to [0, 1].
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

}  // namespace engine
