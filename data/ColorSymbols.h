// The symbols that tell the colours apart without colour (colour-blind mode): a flat outline for
// the meshes on stickmen and items, and the same shape as a font glyph for the interface.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

class ColorSymbols {
public:
    /// Every symbol a colour can name, in a fixed order.
    static const std::vector<std::string_view>& Names();
    static bool Exists(std::string_view name);
    /// A simple polygon, counter-clockwise, fitting the square from -0.5 to 0.5; empty for an
    /// unknown name.
    static const std::vector<engine::Vector2>& Outline(std::string_view name);
    /// The shape as UTF-8 text in the game's font ("\u2665" for the heart); empty if unknown.
    static std::string_view Glyph(std::string_view name);
};
