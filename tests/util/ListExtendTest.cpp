/*
 * Checks the weighted draw and the small list helpers of ListExtend. The draw returns an index
 * chosen in proportion to its weight, so it is tested by counting many draws from a seeded
 * generator; the lookups answer with an empty optional when there is no such element.
 */
#include "util/ListExtend.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Runtime.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

class WeightTest : public testing::Test {
protected:
    // A fixed seed repeats the same draws on each run, so the tolerances below cannot fail by
    // chance now and then.
    WeightTest() { random.Seed(12345); }

    template <class W>
    std::vector<int> Draw(const std::vector<W>& weights, int draws) {
        // One slot more than there are weights, so an index equal to the size would be counted
        // instead of written past the end.
        std::vector<int> counts(weights.size() + 1, 0);
        for (int i = 0; i < draws; ++i)
            ++counts[ListExtend::Weight(weights, random)];
        return counts;
    }

    GameRandom random;
};

TEST_F(WeightTest, EveryPositiveWeightCanBeDrawnInProportion) {
    // Equal weights should split 4000 draws into 2000 each. The standard deviation is about 32, so
    // a tolerance of 200 is wide but still exposes a wrong proportion.
    std::vector<int> counts = Draw(std::vector<int>{1, 1}, 4000);
    EXPECT_NEAR(counts[0], 2000, 200);
    EXPECT_NEAR(counts[1], 2000, 200);

    counts = Draw(std::vector<int>{1, 3}, 4000);
    EXPECT_NEAR(counts[1], 3000, 200);

    counts = Draw(std::vector<float>{0.5f, 1.5f}, 4000);
    EXPECT_NEAR(counts[1], 3000, 200);
}

TEST_F(WeightTest, ZeroAndNegativeWeightsAreNeverDrawn) {
    std::vector<int> counts = Draw(std::vector<int>{0, 5, -3, 0, 2}, 2000);
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[2], 0);
    EXPECT_EQ(counts[3], 0);
    EXPECT_GT(counts[1], 0);
    EXPECT_GT(counts[4], 0);

    counts = Draw(std::vector<double>{0.0, 0.0, 1.0}, 500);
    EXPECT_EQ(counts[2], 500);
}

TEST_F(WeightTest, NothingToDrawGivesZero) {
    // Zero is also a valid index, so a caller cannot tell an empty draw from a draw of the first
    // element.
    EXPECT_EQ(ListExtend::Weight(std::vector<int>{}, random), 0u);
    EXPECT_EQ(ListExtend::Weight(std::vector<int>{0, 0, 0}, random), 0u);
}

TEST(GameRandomTest, TheSameSeedDrawsTheSameSequenceFromTheContext) {
    std::vector<size_t> first, second;
    // Each round builds a new context and seeds its generator again; Weight without a generator
    // argument then draws from that one.
    for (auto* out : {&first, &second}) {
        GameContext context(platform::Runtime::CreateHeadless());
        GameRandom::Current().Seed(99);
        for (int i = 0; i < 20; ++i)
            out->push_back(ListExtend::Weight(std::vector<int>{1, 2, 3, 4}));
    }
    EXPECT_EQ(first, second);
}

TEST(ListExtendTest, LookupsOutsideTheListGiveNothing) {
    std::vector<int> list{4, 5, 6};
    EXPECT_EQ(ListExtend::Last(list), 6);
    EXPECT_EQ(ListExtend::First(list), 4);
    EXPECT_EQ(ListExtend::TryGet(list, 2), 6);
    EXPECT_FALSE(ListExtend::TryGet(list, 3).has_value());
    EXPECT_FALSE(ListExtend::TryGet(list, -1).has_value());
    EXPECT_FALSE(ListExtend::AddUnique(list, 5));
    // The 7 is appended at the end, so the Pop that follows returns it.
    EXPECT_TRUE(ListExtend::AddUnique(list, 7));
    EXPECT_EQ(ListExtend::Pop(list), 7);
    std::vector<int> empty;
    EXPECT_FALSE(ListExtend::Last(empty).has_value());
    EXPECT_FALSE(ListExtend::Pop(empty).has_value());
}

}  // namespace
}  // namespace quillo
