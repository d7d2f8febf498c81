/*
 * Checks numberForm against a table of values and their expected texts, each row running as a test
 * of its own.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "console/number_form.h"

namespace {

struct NumberCase {
    float value;
    const char* printed;  // without the trailing blank that printNumber adds
};

// Test names and failures show the case, not its bytes.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.printed;
}

class NumberFormTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberFormTest, PrintsSignPlaceAndUpToSevenDigits) {
    EXPECT_EQ(console::numberForm(GetParam().value), GetParam().printed);
}

// The leading blank holds the place of a minus sign. 9999999 still fits in seven digits, but
// 10000000 takes an exponent; .001 stays plain, while .0005 becomes 5E-04. 12345678 is rounded to
// seven digits, and negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberFormTest,
    testing::Values(NumberCase{0, " 0"}, NumberCase{12, " 12"}, NumberCase{123, " 123"},
                    NumberCase{-5, "-5"}, NumberCase{9999999, " 9999999"},
                    NumberCase{10000000, " 1E+07"}, NumberCase{0.5f, " .5"},
                    NumberCase{-0.25f, "-.25"}, NumberCase{12345678, " 1.234568E+07"},
                    NumberCase{1.0f / 3, " .3333333"}, NumberCase{2.5f, " 2.5"},
                    NumberCase{0.001f, " .001"}, NumberCase{0.0005f, " 5E-04"},
                    NumberCase{-1e20f, "-1E+20"}, NumberCase{-0.0f, " 0"}));

}  // namespace
