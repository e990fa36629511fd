// Scene-wide drawing settings that belong to no single object.
#pragma once

#include "engine/math/Color.h"

namespace engine {

class RenderSettings {
public:
    /// Light added to every lit surface, so faces turned away from the sun are not black.
    static Color ambientLight();
    static void SetAmbientLight(Color color);
};

}  // namespace engine
