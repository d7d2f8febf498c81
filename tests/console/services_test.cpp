// Keyboard, text, number, clock and random-number services.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "console/clock.h"
#include "console/headless/headless.h"
#include "console/keyboard.h"
#include "console/numbers.h"
#include "console/random.h"
#include "console/run.h"
#include "console/text.h"

using namespace console;

namespace {

TEST(Text, ToUpperChangesOnlyLowerCaseLetters) {
    EXPECT_EQ(toUpper("q"), "Q");
    EXPECT_EQ(toUpper("Q"), "Q");
    EXPECT_EQ(toUpper(charText(0) + "K"), charText(0) + "K");
    // The characters just outside a to z, the grave accent and the brace, check both ends of the
    // range.
    EXPECT_EQ(toUpper("az{`@"), "AZ{`@");
    EXPECT_EQ(toUpper(charText(0xE1)), charText(0xE1));
}

TEST(Text, EqualityNeedsEqualLengthAndBytes) {
    // A zero byte is a character like the others here, so a text holding one has length 1 and is
    // not the empty text.
    EXPECT_NE(charText(0), Text());
    EXPECT_NE(charText(0) + "K", Text("K"));
    EXPECT_EQ(charText(27).size(), 1u);
}

TEST(Numbers, NearestIntegerRoundsTiesToEven) {
    struct Case {
        float value;
        int expected;
    };
    for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{-0.5f, 0}, Case{-1.5f, -2},
                   Case{-2.5f, -2}, Case{2.4999f, 2}, Case{11, 11}, Case{24.6f, 25}}) {
        EXPECT_EQ(nearestInteger(c.value), c.expected) << c.value;
        EXPECT_EQ(nearestInteger32(c.value), c.expected) << c.value;
    }
    // Halfway between 100000 and 100001, exact as a float; the even one is chosen. It is beyond 16
    // bits, so only the 32-bit function is tried.
    EXPECT_EQ(nearestInteger32(100000.5f), 100000);
    EXPECT_EQ(nearestInteger(40000), 32767);  // beyond 16 bits: saturates, no undefined cast
    EXPECT_EQ(nearestInteger32(std::numeric_limits<float>::infinity()), 2147483647);
}

TEST(Numbers, FloorOfGoesDown) {
    EXPECT_EQ(floorOf(2.7f), 2);
    EXPECT_EQ(floorOf(-2.2f), -3);
    EXPECT_EQ(floorOf(5), 5);
}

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
    for (float r : first) {
        ASSERT_EQ(nextRandom(), r);
    }
    seedRandom(43210.26);
    EXPECT_NE(nextRandom(), first[0]);
}

TEST(Random, CellDrawStaysInOneToTwentyFiveAtTheLargestValue) {
    float largest = 16777215.0f / 16777216.0f;
    float r = nextRandom() * 0 + largest;
    // Storing to a float drops any extra precision the expression was evaluated with, and volatile
    // keeps a wider value from being carried on.
    volatile float product = r * 25;  // single precision, as the game computes it
    float cell = floorOf(product + 1);
    EXPECT_EQ(cell, 25);
    EXPECT_EQ(floorOf(0.0f * 25 + 1), 1);
}

TEST(Clock, TimeOfDayIsHundredthsSinceMidnight) {
    // 13:07:09.42 is 47229 seconds and 42 hundredths after midnight, given as 4722942 hundredths
    // and read back in seconds.
    fixTimeOfDay(((13L * 60 + 7) * 60 + 9) * 100 + 42);
    EXPECT_FLOAT_EQ(timeOfDay(), 47229.42f);
    fixTimeOfDay(std::nullopt);
    float now = timeOfDay();
    EXPECT_GE(now, 0.0f);
    EXPECT_LT(now, 86400.0f);
}

TEST(Keyboard, EmptyPollsReturnAtOnceAndKeysComeInOrder) {
    setPresenter(makeScriptPresenter({"a", charText(0) + "H"}));
    // Static, so that the lambda can use it without a capture; it keeps its contents between runs,
    // hence the clear().
    static std::vector<Text> seen;
    seen.clear();
    RunOutcome outcome = runProgram([] {
        // The loop has no exit of its own: asking for a key after the last one ends the run, and
        // runProgram returns with keysRanOut set.
        for (;;) {
            seen.push_back(pollKey());
        }
    });
    EXPECT_TRUE(outcome.keysRanOut);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "a");
    EXPECT_EQ(seen[1], charText(0) + "H");
}

}  // namespace
