// Number conversions of the game's single-precision values.
#include <gtest/gtest.h>

#include <limits>

#include "console/numbers.h"

using namespace console;

namespace {

TEST(Numbers, NearestIntegerRoundsTiesToEven) {
    struct Case {
        float value;
        int expected;
    };
    // A tie goes to the even neighbour, so 1.5 and 2.5 both give 2, while 2.4999 is simply nearer
    // to 2.
    for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{-0.5f, 0}, Case{-1.5f, -2},
                   Case{-2.5f, -2}, Case{2.4999f, 2}, Case{11, 11}, Case{24.6f, 25}}) {
        EXPECT_EQ(nearestInteger(c.value), c.expected) << c.value;
        EXPECT_EQ(nearestInteger32(c.value), c.expected) << c.value;
    }
    // A float holds 100000.5 exactly, so this is a true tie above the 16-bit range.
    EXPECT_EQ(nearestInteger32(100000.5f), 100000);
    EXPECT_EQ(nearestInteger(40000), 32767);  // beyond 16 bits: saturates, no undefined cast
    EXPECT_EQ(nearestInteger32(std::numeric_limits<float>::infinity()), 2147483647);
}

TEST(Numbers, FloorOfGoesDown) {
    EXPECT_EQ(floorOf(2.7f), 2);
    // Cutting off the fraction would give -2, so this case tells floor from truncation.
    EXPECT_EQ(floorOf(-2.2f), -3);
    EXPECT_EQ(floorOf(5), 5);
}

}  // namespace
