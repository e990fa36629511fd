// The symbol shapes: unions of circles and polygons traced from their centre, the crescent from
// its two arcs.
#include "data/ColorSymbols.h"

#include <cmath>
#include <functional>
#include <optional>

using engine::Vector2;

namespace {

constexpr float kPi = 3.14159265f;

using Inside = std::function<bool(Vector2)>;

bool InCircle(Vector2 p, Vector2 c, float r) {
    return (p - c).sqrMagnitude() <= r * r;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    auto side = [](Vector2 o, Vector2 u, Vector2 v) {
        return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
    };
    float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// The boundary of a shape that every ray from the origin leaves once, found ray by ray.
std::vector<Vector2> Traced(const Inside& inside, int rays) {
    std::vector<Vector2> out;
    for (int i = 0; i < rays; ++i) {
        float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(rays) + kPi / 2;
        Vector2 d(std::cos(angle), std::sin(angle));
        float lo = 0, hi = 0.75f;
        for (int step = 0; step < 24; ++step) {
            float mid = (lo + hi) / 2;
            (inside(d * mid) ? lo : hi) = mid;
        }
        out.push_back(d * lo);
    }
    return out;
}

std::vector<Vector2> Regular(int corners, float radius, float turnDegrees) {
    std::vector<Vector2> out;
    for (int i = 0; i < corners; ++i) {
        float a = (turnDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(corners)) * kPi / 180;
        out.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return out;
}

std::vector<Vector2> Star(int points, float outer, float inner) {
    std::vector<Vector2> out;
    for (int i = 0; i < points * 2; ++i) {
        float r = i % 2 == 0 ? outer : inner;
        float a = kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(points);
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

std::vector<Vector2> Plus(float halfWidth, float length, float turnDegrees) {
    // One arm, counter-clockwise; the others are it turned by quarter turns.
    const Vector2 arm[] = {{length, -halfWidth}, {length, halfWidth}, {halfWidth, halfWidth}};
    std::vector<Vector2> out;
    float turn = turnDegrees * kPi / 180;
    for (int k = 0; k < 4; ++k) {
        float a = turn + kPi / 2 * static_cast<float>(k);
        for (Vector2 p : arm)
            out.push_back({p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)});
    }
    return out;
}

// A moon: the big disc less the disc that bites into it from the upper right. The outline runs
// counter-clockwise along the outer arc from the upper horn to the lower one, then back along the
// bite's arc.
std::vector<Vector2> Moon() {
    const float rBig = 0.47f, rBite = 0.4f;
    const Vector2 bite(0.24f, 0.12f);
    float d = bite.magnitude();
    float along = (rBig * rBig - rBite * rBite + d * d) / (2 * d);
    float half = std::atan2(std::sqrt(rBig * rBig - along * along), along);  // seen from the centre
    float toward = std::atan2(bite.y, bite.x);
    Vector2 upper = Vector2(std::cos(toward + half), std::sin(toward + half)) * rBig;
    Vector2 lower = Vector2(std::cos(toward - half), std::sin(toward - half)) * rBig;
    constexpr int kSteps = 28;
    std::vector<Vector2> out;
    for (int i = 0; i <= kSteps; ++i) {
        float a = toward + half + (2 * kPi - 2 * half) * static_cast<float>(i) / kSteps;
        out.push_back(Vector2(std::cos(a), std::sin(a)) * rBig);
    }
    // On the bite's circle, from the lower horn to the upper one the short way round, which
    // passes the side that faces the big disc's centre: clockwise.
    float from = std::atan2(lower.y - bite.y, lower.x - bite.x);
    float to = std::atan2(upper.y - bite.y, upper.x - bite.x);
    float sweep = to - from;
    while (sweep > 0) sweep -= 2 * kPi;
    for (int i = 1; i < kSteps; ++i) {
        float a = from + sweep * static_cast<float>(i) / kSteps;
        out.push_back(bite + Vector2(std::cos(a), std::sin(a)) * rBite);
    }
    return out;
}

struct Symbol {
    std::string_view name;
    std::string_view glyph;
    std::vector<Vector2> (*shape)();
};

// In Names() order. Each outline is worked out when first asked for: a level shows a few.
constexpr Symbol kSymbols[] = {
    {"heart", "\u2665",
     [] {
         return Traced(
             [](Vector2 p) {
                 return InCircle(p, {-0.22f, 0.16f}, 0.26f) || InCircle(p, {0.22f, 0.16f}, 0.26f) ||
                        InTriangle(p, {-0.46f, 0.08f}, {0.46f, 0.08f}, {0, -0.46f});
             },
             48);
     }},
    {"triangle", "\u25B2", [] { return Regular(3, 0.52f, 90); }},
    {"star", "\u2605", [] { return Star(5, 0.52f, 0.22f); }},
    {"plus", "\u271A", [] { return Plus(0.15f, 0.47f, 0); }},
    {"circle", "\u25CF", [] { return Regular(32, 0.44f, 90); }},
    {"diamond", "\u25C6",
     [] {
         return std::vector<Vector2>{{0, 0.5f}, {-0.37f, 0}, {0, -0.5f}, {0.37f, 0}};
     }},
    {"club", "\u2663",
     [] {
         return Traced(
             [](Vector2 p) {
                 return InCircle(p, {0, 0.22f}, 0.21f) || InCircle(p, {-0.23f, -0.06f}, 0.21f) ||
                        InCircle(p, {0.23f, -0.06f}, 0.21f) ||
                        InTriangle(p, {0, 0.05f}, {-0.16f, -0.48f}, {0.16f, -0.48f});
             },
             64);
     }},
    {"square", "\u25A0", [] { return Regular(4, 0.55f, 45); }},
    {"moon", "\u263E", [] { return Moon(); }},
    {"cross", "\u2716", [] { return Plus(0.14f, 0.5f, 45); }},
};
constexpr std::size_t kSymbolCount = sizeof kSymbols / sizeof kSymbols[0];

// The index in kSymbols, or kSymbolCount for an unknown name.
std::size_t Find(std::string_view name) {
    std::size_t i = 0;
    while (i < kSymbolCount && kSymbols[i].name != name) ++i;
    return i;
}

}  // namespace

const std::vector<std::string_view>& ColorSymbols::Names() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Symbol& symbol : kSymbols) out.push_back(symbol.name);
        return out;
    }();
    return names;
}

bool ColorSymbols::Exists(std::string_view name) {
    return Find(name) < kSymbolCount;
}

const std::vector<Vector2>& ColorSymbols::Outline(std::string_view name) {
    static const std::vector<Vector2> none;
    static std::optional<std::vector<Vector2>> outlines[kSymbolCount];
    std::size_t i = Find(name);
    if (i == kSymbolCount)
        return none;
    if (!outlines[i])
        outlines[i] = kSymbols[i].shape();
    return *outlines[i];
}

std::string_view ColorSymbols::Glyph(std::string_view name) {
    std::size_t i = Find(name);
    return i < kSymbolCount ? kSymbols[i].glyph : std::string_view();
}
