// Integer 2D coordinates (grid cells, pixel sizes); ordered and hashable so they can key maps.
#pragma once

#include <compare>
#include <cstddef>
#include <functional>

namespace engine {

// Holds an exact integer pair and gives it what containers need. The defaulted comparison also
// supplies ==, so equality is exact, and the hash specialisation reads the same two fields, which
// keeps equal keys on equal hashes. Arithmetic is plain int, so results must stay within its
// range.
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x, int y) : x(x), y(y) {}

    static constexpr Vector2Int zero() { return {0, 0}; }
    static constexpr Vector2Int one() { return {1, 1}; }
    static constexpr Vector2Int up() { return {0, 1}; }
    static constexpr Vector2Int down() { return {0, -1}; }
    static constexpr Vector2Int right() { return {1, 0}; }
    static constexpr Vector2Int left() { return {-1, 0}; }

    constexpr Vector2Int operator-() const { return {-x, -y}; }
    constexpr Vector2Int& operator+=(Vector2Int o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2Int& operator-=(Vector2Int o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }

    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2Int operator*(Vector2Int a, int k) { return {a.x * k, a.y * k}; }
    friend constexpr Vector2Int operator*(int k, Vector2Int a) { return {a.x * k, a.y * k}; }
    /// Lexicographic: x first, then y.
    friend constexpr auto operator<=>(const Vector2Int&, const Vector2Int&) = default;
};

}  // namespace engine

// Sits outside the engine namespace because it specialises a std template; hashed containers then
// need no explicit hasher.
template <>
struct std::hash<engine::Vector2Int> {
    std::size_t operator()(engine::Vector2Int v) const noexcept {
        // Going through unsigned int stops a negative value from sign-extending into a wider
        // size_t: with 32-bit int, -1 becomes 4294967295.
        auto ux = static_cast<std::size_t>(static_cast<unsigned int>(v.x));
        auto uy = static_cast<std::size_t>(static_cast<unsigned int>(v.y));
        // x is multiplied and shifted while y is only offset, so the two play different roles and
        // (1, 2) is not simply treated like (2, 1). Unsigned arithmetic wraps, so large inputs are
        // well defined.
        return ux * 0x9E3779B1u ^ (uy + 0x7F4A7C15u + (ux << 6) + (ux >> 2));
    }
};
