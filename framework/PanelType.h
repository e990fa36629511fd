// The kinds of interface panels of the game scene.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace StandardAssets {

// Numbers the interface panels and names them for messages; the values index the name table
// directly, so both must keep the same order.
enum class PanelType : std::int32_t {
    menu = 0,
    game = 1,
    win = 2,
    lose = 3,
    level = 4,
    coins = 5,
    settings = 6,
    dev = 7
};

constexpr std::string_view ToString(PanelType type) {
    constexpr std::array<std::string_view, 8> kNames = {"menu",  "game",  "win",      "lose",
                                                        "level", "coins", "settings", "dev"};
    auto i = static_cast<std::int32_t>(type);
    // A value cast from outside 0 to 7 gives INVALID instead of reading past the table.
    return i >= 0 && i < 8 ? kNames[static_cast<std::size_t>(i)] : "INVALID";
}

}  // namespace StandardAssets
