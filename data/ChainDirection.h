// Which neighbour of its row a chained stickman is tied to.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

/// `RIGHT` ties a stickman to the one at X + 1 of its row, `LEFT` to the one at X - 1; the two
/// members of a pair carry opposite directions.
enum class ChainDirection : std::int32_t {
    NONE = 0,
    RIGHT = 1,
    LEFT = 2,
};

inline constexpr std::array<ChainDirection, 3> kAllChainDirections = {
    ChainDirection::NONE, ChainDirection::RIGHT, ChainDirection::LEFT};

/// "NONE", "RIGHT", "LEFT"; "INVALID" for a value outside the enumeration.
constexpr std::string_view ToString(ChainDirection direction) {
    switch (direction) {
        case ChainDirection::NONE:
            return "NONE";
        case ChainDirection::RIGHT:
            return "RIGHT";
        case ChainDirection::LEFT:
            return "LEFT";
    }
    return "INVALID";
}

/// The direction with exactly this authored name (case matters); nothing for any other text.
constexpr std::optional<ChainDirection> ParseChainDirection(std::string_view name) {
    for (ChainDirection direction : kAllChainDirections) {
        if (ToString(direction) == name) {
            return direction;
        }
    }
    return std::nullopt;
}
