// Linear RGBA colour with float channels, nominally in [0, 1]; conversions to and from "#RRGGBB[AA]".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    /// The conventional engine yellow (1, 235/255, 4/255), not pure (1, 1, 0).
    static constexpr Color yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    /// All four channels; t is clamped to [0, 1].
    static Color Lerp(Color from, Color to, float t);
    static constexpr Color LerpUnclamped(Color from, Color to, float t) { return from + (to - from) * t; }

    /// "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits of either case; nothing for anything else.
    static std::optional<Color> FromHex(std::string_view text);
    /// "#RRGGBBAA" in upper case, each channel clamped to [0, 1] and rounded to the nearest of 255 steps.
    std::string ToHex() const;

    friend constexpr Color operator+(Color x, Color y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(Color x, Color y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    /// Channel by channel, alpha included.
    friend constexpr Color operator*(Color x, Color y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator*(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
    friend constexpr Color operator*(float k, Color c) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
    friend constexpr Color operator/(Color c, float k) { return {c.r / k, c.g / k, c.b / k, c.a / k}; }
    /// Within 1e-5 of each other over the four channels, like Vector3.
    friend constexpr bool operator==(Color x, Color y) {
        float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
        return dr * dr + dg * dg + db * db + da * da < 1e-10f;
    }
};

}  // namespace engine
