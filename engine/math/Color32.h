// A colour of four 8-bit channels, as vertex colours and texture pixels store it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/Color.h"

namespace engine {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    /// Each channel clamped to [0, 1] and rounded to the nearest of 256 steps.
    explicit Color32(const Color& c) : r(Channel(c.r)), g(Channel(c.g)), b(Channel(c.b)), a(Channel(c.a)) {}

    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr bool operator==(const Color32&) const = default;

private:
    static std::uint8_t Channel(float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
};

}  // namespace engine
