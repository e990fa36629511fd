// A light source of the scene: the sun-like directional light (along the transform's forward) or a
// point light with a range.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Directional, Point };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    bool shadows = false;
    /// Point lights only: distance in world units at which the light has faded out.
    float range = 10.0f;
};

}  // namespace engine
