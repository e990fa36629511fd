// Storage of the scene-wide drawing settings.
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {
Color ambient{0.4f, 0.4f, 0.45f, 1.0f};
}

Color RenderSettings::ambientLight() {
    return ambient;
}
void RenderSettings::SetAmbientLight(Color color) {
    ambient = color;
}

}  // namespace engine
