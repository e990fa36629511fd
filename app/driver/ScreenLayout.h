// Where the interface and the board stand on the screen, in pixels (origin bottom-left): the top
// bar's lower edge, the shelves' and the whole board's bounds as drawn, and every button shown.
// Read by tests and by the browser build's query hook.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Rect.h"

struct ScreenLayout {
    struct Button {
        std::string name;
        engine::Rect rect;
    };
    /// The lowest edge of the level label, coin counter, settings button, difficulty marker and
    /// stage circles.
    float topBarBottom = 0;
    /// Every drawn corner of stage 0's shelves, projected through the main camera.
    engine::Rect shelves{};
    /// Every drawn corner of stage 0 (shelves, stickmen, rails, all rows) and the slot row.
    engine::Rect board{};
    /// Every active button (a ButtonClick), in creation order.
    std::vector<Button> buttons;

    /// The layout now; empty rectangles when there is no board or camera.
    static ScreenLayout Measure();
};
