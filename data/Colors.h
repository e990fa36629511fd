// The colours of stickmen, items and carts, with their authored names.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

/// A stickman collects exactly the items whose colour equals its own. `NULL_` is the colour
/// `NULL` (no colour; hidden stickmen take its look), renamed because NULL is a C macro; its
/// text form stays "NULL".
enum class Colors : std::int32_t {
    NULL_ = 0,
    RED = 1,
    ORANGE = 2,
    YELLOW = 3,
    GREEN = 4,
    BLUE = 5,
    PURPLE = 6,
    PINK = 7,
    BROWN = 8,
    DARKBLUE = 9,
    DARKGREEN = 10,
};

/// Every colour in value order, `NULL_` first.
inline constexpr std::array<Colors, 11> kAllColors = {
    Colors::NULL_,  Colors::RED,  Colors::ORANGE, Colors::YELLOW,   Colors::GREEN,     Colors::BLUE,
    Colors::PURPLE, Colors::PINK, Colors::BROWN,  Colors::DARKBLUE, Colors::DARKGREEN,
};

/// "NULL", "RED", ... "DARKGREEN"; "INVALID" for a value outside the enumeration.
constexpr std::string_view ToString(Colors color) {
    constexpr std::array<std::string_view, 11> kNames = {"NULL",  "RED",      "ORANGE",   "YELLOW",
                                                         "GREEN", "BLUE",     "PURPLE",   "PINK",
                                                         "BROWN", "DARKBLUE", "DARKGREEN"};
    const auto index = static_cast<std::int32_t>(color);
    return index >= 0 && index < static_cast<std::int32_t>(kNames.size()) ? kNames[index] : "INVALID";
}

/// The colour with exactly this authored name (case matters); nothing for any other text.
constexpr std::optional<Colors> ParseColors(std::string_view name) {
    for (Colors color : kAllColors) {
        if (ToString(color) == name) {
            return color;
        }
    }
    return std::nullopt;
}
