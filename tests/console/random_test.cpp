// The uniform pseudo-random source.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "console/numbers.h"
#include "console/random.h"

using namespace console;

namespace {

TEST(Random, SameSeedSameSequenceAndValuesInRange) {
    seedRandom(43210.25);
    std::vector<float> first;
    for (int i = 0; i < 1000; ++i) {
        float r = nextRandom();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        ASSERT_EQ(r * 16777216.0f, std::floor(r * 16777216.0f));  // k / 2^24 exactly
        first.push_back(r);
    }
    seedRandom(43210.25);
    // The comparison is exact, since a seed used again must restart the sequence at its first
    // value.
    for (float r : first) {
        ASSERT_EQ(nextRandom(), r);
    }
    seedRandom(43210.26);
    EXPECT_NE(nextRandom(), first[0]);
}

TEST(Random, CellDrawStaysInOneToTwentyFiveAtTheLargestValue) {
    float largest = 16777215.0f / 16777216.0f;
    float r = nextRandom() * 0 + largest;
    // The largest value is 1 - 2^-24, so the product, 25 - 25/2^24, rounds to the float 25 -
    // 2^-19; adding 1 gives 26 - 2^-19, whose floor is 25 and not 26.
    volatile float product = r * 25;  // single precision, as the game computes it
    float cell = floorOf(product + 1);
    EXPECT_EQ(cell, 25);
    EXPECT_EQ(floorOf(0.0f * 25 + 1), 1);
}

}  // namespace
