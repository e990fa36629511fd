// Scalar math helpers with the conventional game-engine semantics: clamped lerps, angle wrapping,
// sign(0) = 1 and rounding of exact halves to the even neighbour.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
/// The smallest positive (denormal) float.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

template <typename T>
concept Arithmetic = std::is_arithmetic_v<T>;

// Templates rather than float/int overloads, so that Clamp(someFloat, 0, 1) is not ambiguous;
// mixed arguments compute in their common type.
template <Arithmetic A, Arithmetic B, Arithmetic C>
constexpr std::common_type_t<A, B, C> Clamp(A value, B min, C max) {
    using R = std::common_type_t<A, B, C>;
    if (value < min) {
        return static_cast<R>(min);
    }
    if (value > max) {
        return static_cast<R>(max);
    }
    return static_cast<R>(value);
}

template <Arithmetic A, Arithmetic B>
constexpr std::common_type_t<A, B> Min(A a, B b) {
    using R = std::common_type_t<A, B>;
    return a < b ? static_cast<R>(a) : static_cast<R>(b);
}

template <Arithmetic A, Arithmetic B>
constexpr std::common_type_t<A, B> Max(A a, B b) {
    using R = std::common_type_t<A, B>;
    return a > b ? static_cast<R>(a) : static_cast<R>(b);
}

template <Arithmetic T>
constexpr T Abs(T value) {
    // Written out (rather than std::fabs) to stay usable in constant expressions; -0 gives +0.
    if (value == T(0)) {
        return T(0);
    }
    return value < T(0) ? -value : value;
}

inline float Sqrt(float f) {
    return std::sqrt(f);
}
inline float Sin(float radians) {
    return std::sin(radians);
}
inline float Cos(float radians) {
    return std::cos(radians);
}
inline float Tan(float radians) {
    return std::tan(radians);
}
inline float Asin(float f) {
    return std::asin(f);
}
inline float Acos(float f) {
    return std::acos(f);
}
inline float Atan(float f) {
    return std::atan(f);
}
inline float Atan2(float y, float x) {
    return std::atan2(y, x);
}
inline float Pow(float f, float p) {
    return std::pow(f, p);
}
inline float Exp(float f) {
    return std::exp(f);
}
inline float Log(float f) {
    return std::log(f);
}
inline float Floor(float f) {
    return std::floor(f);
}
inline float Ceil(float f) {
    return std::ceil(f);
}

/// 1 for f >= 0 (including 0), else -1.
constexpr float Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

constexpr float Clamp01(float t) {
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
/// t is clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
/// Clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

constexpr float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

/// Relative tolerance of 1e-6, with a floor of 8 denormal epsilons near zero.
constexpr bool Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

/// Wraps t into [0, length].
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

/// Goes 0 -> length -> 0 as t goes 0 -> length -> 2 * length, and so on.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

/// Shortest signed difference from current to target in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

/// Degrees, along the shortest way round; t is clamped.
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    return MoveTowards(current, current + delta, maxDelta);
}

/// Hermite ease of t clamped to [0, 1]: t^2 (3 - 2t).
constexpr float SmoothStep(float t) {
    t = Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}
constexpr float SmoothStep(float from, float to, float t) {
    return LerpUnclamped(from, to, SmoothStep(t));
}

// std::round sends halves away from zero; the default floating-point environment rounds
// ties to even, which is the behaviour wanted here.
/// Nearest integer, exact halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline float Round(float f) {
    return static_cast<float>(std::nearbyint(static_cast<double>(f)));
}
/// Nearest integer, exact halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline int RoundToInt(float f) {
    return static_cast<int>(std::nearbyint(static_cast<double>(f)));
}
inline int FloorToInt(float f) {
    return static_cast<int>(std::floor(f));
}
inline int CeilToInt(float f) {
    return static_cast<int>(std::ceil(f));
}

/// a + b, held at the limits of int instead of overflowing (counters that a save file or a
/// script can bring to the edge of the range).
constexpr int AddSaturated(int a, int b) {
    if (b > 0 && a > std::numeric_limits<int>::max() - b) {
        return std::numeric_limits<int>::max();
    }
    if (b < 0 && a < std::numeric_limits<int>::min() - b) {
        return std::numeric_limits<int>::min();
    }
    return a + b;
}

}  // namespace engine::Mathf
