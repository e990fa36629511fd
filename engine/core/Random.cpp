// PCG32 (XSH RR): small, fast and identical everywhere.
#include "engine/core/Random.h"

namespace engine {

namespace {
// All draws advance this one state through Next, so the order and number of draws decide every
// later result. InitState restarts the sequence, and the integer and float ranges are built on the
// same 32-bit output.
std::uint64_t state = 0x853c49e6748fea9bULL;
constexpr std::uint64_t kIncrement = 0xda3e39cb94b95bdbULL;

std::uint32_t Next() {
    std::uint64_t old = state;
    state = old * 6364136223846793005ULL + kIncrement;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift by 32, which is undefined, into a shift by 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// Unbiased integer in [0, bound) by rejection.
std::uint32_t Below(std::uint32_t bound) {
    if (bound == 0)
        return 0;
    // This is 2^32 mod bound. For bound 10 it is 6, so draws 0 to 5 are rejected and the remaining
    // count divides evenly by 10.
    std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        std::uint32_t r = Next();
        if (r >= threshold)
            return r % bound;
    }
}
}  // namespace

void Random::InitState(std::uint64_t seed) {
    state = 0;
    Next();
    state += seed;
    Next();
}

std::uint32_t Random::NextUInt() {
    return Next();
}

int Random::Range(int a, int b) {
    // Equal bounds consume no draw, unlike the float version.
    if (a == b)
        return a;
    if (a < b) {
        // Widening to 64 bits keeps the difference from overflowing int.
        auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
        return static_cast<int>(a + static_cast<std::int64_t>(Below(span)));
    }
    // Range(5, 2) has span 3 and yields 5, 4 or 3.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(a) - b);
    return static_cast<int>(a - static_cast<std::int64_t>(Below(span)));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1.
    return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b) {
    return a + (b - a) * value();
}

}  // namespace engine
