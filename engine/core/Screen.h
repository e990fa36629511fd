// The screen the game draws to: size in pixels and the safe area. Set by the backend.
#pragma once

#include "engine/math/Rect.h"

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
    /// Pixels; the whole screen unless the device reports notches or rounded corners.
    static Rect safeArea();
    static float dpi();
    static void SetSize(int width, int height);
    static void SetSafeArea(const Rect& area);
    static void SetDpi(float dpi);
};

}  // namespace engine
