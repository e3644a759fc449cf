// The seeded generator: its steps against 64-bit modular arithmetic, the known values of the minimal
// standard generator, and the range rules.

#include "progression/FixedRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

namespace quillo {
namespace {

constexpr std::int64_t kM = 2147483647;

TEST(FixedRandomTest, EachStepIsTheProductWithTheMultiplierModuloTheMersennePrime) {
    // Seeds around the Schrage split (Q = 44488) and the top of the range, where a naive 32-bit
    // product would overflow.
    const std::int32_t seeds[] = {1, 2, 101, 44487, 44488, 44489, 123456789, 1073741824, 2147483646};
    for (std::int32_t seed : seeds) {
        SCOPED_TRACE(seed);
        FixedRandom random(seed);
        std::int64_t expected = seed;
        for (int step = 0; step < 50; ++step) {
            expected = expected * 48271 % kM;
            ASSERT_EQ(random.RandomInt(), expected) << "step " << step;
        }
    }
}

TEST(FixedRandomTest, SeedOneRunsThroughTheMinimalStandardSequence) {
    FixedRandom random(1);
    std::minstd_rand reference(1);
    std::int32_t value = 0;
    for (int i = 1; i <= 10000; ++i) {
        value = random.RandomInt();
        if (i == 1) {
            EXPECT_EQ(value, 48271);
        }
        ASSERT_EQ(static_cast<std::uint64_t>(value), static_cast<std::uint64_t>(reference()))
            << "value " << i;
    }
    EXPECT_EQ(value, 399268537);  // the 10000th value of the minimal standard generator
}

TEST(FixedRandomTest, NegativeSeedsAreMovedIntoRange) {
    EXPECT_EQ(FixedRandom(-5).State(), kM - 5);
    EXPECT_EQ(FixedRandom(-1).State(), kM - 1);
    FixedRandom lowest(std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(lowest.State(), -1);
    const std::int32_t next = lowest.RandomInt();  // still lands in 1 .. M - 1
    EXPECT_GE(next, 1);
    EXPECT_LT(next, kM);
}

TEST(FixedRandomTest, RangeDrawsFromTheNextState) {
    EXPECT_EQ(FixedRandom(1).Range(0, 7), 6);     // 48271 mod 7
    EXPECT_EQ(FixedRandom(101).Range(0, 10), 1);  // 48271 * 101 = 4875371
    EXPECT_EQ(FixedRandom(101).Range(-5, 5), -4);
    EXPECT_EQ(FixedRandom(1).Range(std::int64_t{100}, std::int64_t{107}), 106);
}

TEST(FixedRandomTest, AnEmptyRangeGivesItsLowerBoundWithoutAdvancing) {
    FixedRandom random(1);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 3), 5);
    EXPECT_EQ(random.Range(std::int64_t{9}, std::int64_t{9}), 9);
    EXPECT_EQ(random.State(), 1);
    EXPECT_EQ(random.Range(0, 7), 6);  // the first draw is still the first state
}

TEST(FixedRandomTest, WideAndNegativeRangesStayInside) {
    constexpr std::int64_t lo = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int64_t>::max();
    FixedRandom random(7);
    for (int i = 0; i < 100; ++i) {
        const std::int64_t v = random.RandomInt(lo, hi);
        EXPECT_LT(v, hi);
        // The width exceeds every state, so the value is lo plus the state.
        EXPECT_EQ(v, lo + random.State());
    }
    EXPECT_EQ(FixedRandom::ConvertState(12, 10, 15), 12);
    EXPECT_EQ(FixedRandom::ConvertState(-7, 0, 5), 3);
    EXPECT_EQ(FixedRandom::ConvertState(-10, 0, 5), 0);
    EXPECT_EQ(FixedRandom::ConvertState(12, 10, 10), 10);
}

}  // namespace
}  // namespace quillo
