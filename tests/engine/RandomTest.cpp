#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

using namespace ZEngine;

// Seeded runs must draw the same numbers on every build, the browser's included: the integer
// ranges are drawn by the engine itself. On GCC's standard library they also match what it
// draws, so seeded desktop runs are the same as before.
TEST(RandomTest, IntegerRangesStayInsideAndMatchGccsDistribution) {
    const std::vector<std::pair<int, int>> ranges = {{0, 2},    {0, 3}, {-5, 5},
                                                     {1, 1000}, {0, 7}, {-2147483647, 2147483647}};
    for (const auto& [min, max] : ranges) {
        Random::Seed(42);
        std::mt19937 reference(42);
        for (int i = 0; i < 2000; ++i) {
            const int value = Random::Range(min, max);
            ASSERT_GE(value, min);
            ASSERT_LT(value, max);
#ifdef __GLIBCXX__
            ASSERT_EQ(value, std::uniform_int_distribution<int>(min, max - 1)(reference))
                << min << ".." << max;
#endif
        }
    }
}

TEST(RandomTest, EmptyIntegerRangeGivesMinAndStillDraws) {
    Random::Seed(7);
    EXPECT_EQ(Random::Range(3, 3), 3);
    const int afterEmpty = Random::Range(0, 1000);
    Random::Seed(7);
    Random::Range(0, 1000);
    EXPECT_EQ(Random::Range(0, 1000), afterEmpty);
}
