/*
 * Checks that integer draws stay below their upper bound and reach every value, and that float
 * draws keep within both ends and repeat for a repeated seed.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/Random.h"

using platform::Random;

TEST(Random, IntegerRangeExcludesItsUpperBoundAndCoversTheRest) {
    Random::InitState(42);
    std::array<int, 3> seen{};
    for (int i = 0; i < 30000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[v];
    }
    // 30000 draws over three values average 10000 each, which leaves a tenth as slack.
    for (int n : seen) EXPECT_GT(n, 9000);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(-250, -249), -250);
}

TEST(Random, FloatRangeStaysWithinBothEndsAndTheSeedRepeats) {
    Random::InitState(7);
    float first[5];
    for (float& f : first) {
        f = Random::Range(0.5f, 1.5f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.5f);
    }
    Random::InitState(7);
    for (float f : first) EXPECT_EQ(Random::Range(0.5f, 1.5f), f);
}
