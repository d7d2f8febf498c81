// The time of day that seeds the random numbers.
#include <gtest/gtest.h>

#include <optional>

#include "console/clock.h"

using namespace console;

namespace {

TEST(Clock, TimeOfDayIsHundredthsSinceMidnight) {
    fixTimeOfDay(((13L * 60 + 7) * 60 + 9) * 100 + 42);
    EXPECT_FLOAT_EQ(timeOfDay(), 47229.42f);
    fixTimeOfDay(std::nullopt);
    float now = timeOfDay();
    EXPECT_GE(now, 0.0f);
    EXPECT_LT(now, 86400.0f);
}

}  // namespace
