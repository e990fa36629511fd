// The one seedable random source of the program (PCG32), so that a seed and a script replay the
// same run on every platform and library version.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(std::uint64_t seed);
    /// Uniform integer in [a, b); a when a == b. With a > b the bounds swap and b's side is kept
    /// exclusive of a: the result lies in (b, a].
    static int Range(int a, int b);
    /// Uniform float in [a, b], both ends included.
    static float Range(float a, float b);
    /// Uniform float in [0, 1].
    static float value();
    static std::uint32_t NextUInt();
};

}  // namespace engine
