// Screen facts, portrait 540x960 until a backend says otherwise.
#include "engine/core/Screen.h"

namespace engine {

namespace {
// Screen values live in these variables, set by the setters and read by the getters. Until a safe
// area is set, it is derived from the current size, so it follows every resize; afterwards the
// given rectangle stays, whatever the size becomes.
int screenWidth = 540;
int screenHeight = 960;
bool customSafeArea = false;
Rect safe{0, 0, 540, 960};
float screenDpi = 160;
}  // namespace

int Screen::width() {
    return screenWidth;
}
int Screen::height() {
    return screenHeight;
}
Rect Screen::safeArea() {
    return customSafeArea ? safe
                          : Rect{0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
}
float Screen::dpi() {
    return screenDpi;
}
void Screen::SetSize(int width, int height) {
    // Zero or negative sizes become 1, so dividing by the width or height never divides by zero.
    screenWidth = width > 0 ? width : 1;
    screenHeight = height > 0 ? height : 1;
}
void Screen::SetSafeArea(const Rect& area) {
    safe = area;
    customSafeArea = true;
}
void Screen::SetDpi(float dpi) {
    screenDpi = dpi;
}

}  // namespace engine
