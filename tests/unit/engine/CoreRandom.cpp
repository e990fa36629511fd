// The seedable random source: ranges, bounds and replay from a seed.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Random.h"

using namespace engine;

namespace {

// Seeds the global random source with fixed values and checks what it returns: sequences replay,
// integer ranges leave out the second bound, and float ranges keep to their ends. Because the
// seeds are fixed, the sampling checks give the same result on every run.
TEST(RandomSource, SameSeedReplaysTheSameSequence) {
    Random::InitState(42);
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 16; ++i) first.push_back(Random::NextUInt());
    Random::InitState(42);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Random::NextUInt(), first[static_cast<std::size_t>(i)]);
    Random::InitState(43);
    EXPECT_NE(Random::NextUInt(), first[0]);
}

TEST(RandomSource, IntegerRangeExcludesTheUpperBound) {
    Random::InitState(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(0, 10));
    // With 2000 draws over ten values, a missing value points to a wrong range rather than bad
    // luck.
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 9);
    // An empty range returns its bound instead of failing.
    EXPECT_EQ(Random::Range(3, 3), 3);
    for (int i = 0; i < 200; ++i) {
        int r = Random::Range(5, 2);  // swapped bounds: (2, 5]
        EXPECT_GT(r, 2);
        EXPECT_LE(r, 5);
    }
}

TEST(RandomSource, FloatRangeStaysWithinBothInclusiveEnds) {
    Random::InitState(9);
    float lo = 1, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        float v = Random::Range(-0.5f, 0.5f);
        EXPECT_GE(v, -0.5f);
        EXPECT_LE(v, 0.5f);
        lo = std::min(lo, Random::value());
        hi = std::max(hi, Random::value());
    }
    // 5000 draws should come within 0.01 of both ends, which catches a generator confined to a
    // narrower span.
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
}

}  // namespace
