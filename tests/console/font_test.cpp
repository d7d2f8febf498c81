#include "console/font.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include <gtest/gtest.h>

namespace console {
namespace {

bool isBlank(const Glyph& glyph) {
    return std::ranges::all_of(glyph, [](std::uint8_t row) { return row == 0; });
}

std::uint8_t mirrored(std::uint8_t row) {
    std::uint8_t out = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (row & (1 << bit)) {
            out |= static_cast<std::uint8_t>(0x80 >> bit);
        }
    }
    return out;
}

// Lowest row with a lit pixel, or -1 for a blank glyph.
int bottomRow(const Glyph& glyph) {
    for (int row = 15; row >= 0; --row) {
        if (glyph[row] != 0) {
            return row;
        }
    }
    return -1;
}

TEST(Font, OnlySpacesAreBlank) {
    for (int code = 0; code < 256; ++code) {
        bool expectBlank = code == 0x00 || code == 0x20 || code == 0xFF;
        EXPECT_EQ(isBlank(Font8x16[code]), expectBlank) << "code " << code;
    }
}

TEST(Font, BlockElementsFillTheirPartOfTheCell) {
    struct Case {
        int code;
        std::uint8_t top, bottom;  // every row of the upper and of the lower half
    };
    for (const Case& c : {Case{0xDB, 0xFF, 0xFF}, Case{0xDC, 0x00, 0xFF}, Case{0xDF, 0xFF, 0x00},
                          Case{0xDD, 0xF0, 0xF0}, Case{0xDE, 0x0F, 0x0F}}) {
        for (int row = 0; row < 16; ++row) {
            EXPECT_EQ(Font8x16[c.code][row], row < 8 ? c.top : c.bottom)
                << "code " << c.code << " row " << row;
        }
    }
}

TEST(Font, RightAndLeftPointersAreMirrorImages) {
    for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(Font8x16[0x11][row], mirrored(Font8x16[0x10][row])) << "row " << row;
    }
    // The right pointer's point is on the right edge, so the mirror is not trivially equal.
    EXPECT_NE(Font8x16[0x10], Font8x16[0x11]);
}

TEST(Font, HorizontalLineIsOneFullWidthBand) {
    const Glyph& line = Font8x16[0xC4];
    int first = static_cast<int>(std::ranges::find(line, 0xFF) - line.begin());
    int last = bottomRow(line);
    ASSERT_LT(first, 16);
    for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(line[row], row >= first && row <= last ? 0xFF : 0x00) << "row " << row;
    }
}

// Letters sit on one baseline and descenders go below it, which fails if glyphs are placed
// by their own height instead of the font's ascent.
TEST(Font, DescendersReachBelowTheBaseline) {
    int baseline = bottomRow(Font8x16['x']);
    for (char c : std::string_view("AHnxz")) {
        EXPECT_EQ(bottomRow(Font8x16[c]), baseline) << c;
    }
    for (char c : std::string_view("gjpqy")) {
        EXPECT_GT(bottomRow(Font8x16[c]), baseline) << c;
    }
}

// Box-drawing pieces must meet their neighbours: each arm reaches the cell edge exactly where
// the plain single (─ │) or double (═ ║) line crosses it, and a missing arm leaves it dark.
TEST(Font, BoxDrawingArmsMeetAtTheCellEdges) {
    // Arms up, down, left, right: 0 none, 1 single, 2 double.
    struct Case {
        int code;
        std::string_view arms;
    };
    const Case cases[] = {
        {0xB3, "1100"}, {0xB4, "1110"}, {0xB5, "1120"}, {0xB6, "2210"}, {0xB7, "0210"},
        {0xB8, "0120"}, {0xB9, "2220"}, {0xBA, "2200"}, {0xBB, "0220"}, {0xBC, "2020"},
        {0xBD, "2010"}, {0xBE, "1020"}, {0xBF, "0110"}, {0xC0, "1001"}, {0xC1, "1011"},
        {0xC2, "0111"}, {0xC3, "1101"}, {0xC4, "0011"}, {0xC5, "1111"}, {0xC6, "1102"},
        {0xC7, "2201"}, {0xC8, "2002"}, {0xC9, "0202"}, {0xCA, "2022"}, {0xCB, "0222"},
        {0xCC, "2202"}, {0xCD, "0022"}, {0xCE, "2222"}, {0xCF, "1022"}, {0xD0, "2011"},
        {0xD1, "0122"}, {0xD2, "0211"}, {0xD3, "2001"}, {0xD4, "1002"}, {0xD5, "0102"},
        {0xD6, "0201"}, {0xD7, "2211"}, {0xD8, "1122"}, {0xD9, "1010"}, {0xDA, "0101"},
    };
    const Glyph* vertical[] = {nullptr, &Font8x16[0xB3], &Font8x16[0xBA]};
    const Glyph* horizontal[] = {nullptr, &Font8x16[0xC4], &Font8x16[0xCD]};
    // Bit pattern of one column (bit r = row r) of a glyph, column 0 leftmost.
    auto column = [](const Glyph& glyph, int col) {
        std::uint16_t bits = 0;
        for (int row = 0; row < 16; ++row) {
            if (glyph[row] & (0x80 >> col)) {
                bits |= static_cast<std::uint16_t>(1 << row);
            }
        }
        return bits;
    };
    for (const Case& c : cases) {
        const Glyph& g = Font8x16[c.code];
        int up = c.arms[0] - '0', down = c.arms[1] - '0';
        int left = c.arms[2] - '0', right = c.arms[3] - '0';
        EXPECT_EQ(g[0], up ? (*vertical[up])[0] : 0) << "top edge of " << c.code;
        EXPECT_EQ(g[15], down ? (*vertical[down])[15] : 0) << "bottom edge of " << c.code;
        EXPECT_EQ(column(g, 0), left ? column(*horizontal[left], 0) : 0)
            << "left edge of " << c.code;
        EXPECT_EQ(column(g, 7), right ? column(*horizontal[right], 7) : 0)
            << "right edge of " << c.code;
    }
    EXPECT_NE(Font8x16[0xB3][0], 0);
    EXPECT_NE(column(Font8x16[0xC4], 0), 0);
}

TEST(Font, UnicodeEquivalents) {
    struct Case {
        int code;
        char32_t point;
    };
    const Case cases[] = {
        {0x00, U' '},      {0x01, U'\u263A'}, {0x10, U'\u25BA'}, {0x11, U'\u25C4'},
        {0x1F, U'\u25BC'}, {0x20, U' '},      {0x41, U'A'},      {0x7E, U'~'},
        {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0xB0, U'\u2591'}, {0xC4, U'\u2500'},
        {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xF9, U'\u2219'}, {0xFA, U'\u00B7'},
        {0xFF, U'\u00A0'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp437ToUnicode[c.code], c.point) << "code " << c.code;
    }
    for (int code = 0x20; code < 0x7F; ++code) {
        EXPECT_EQ(Cp437ToUnicode[code], static_cast<char32_t>(code));
    }
}

TEST(Font, UnicodeEquivalentsAreDistinctBesidesTheTwoSpaces) {
    std::array<char32_t, 256> points = Cp437ToUnicode;
    std::sort(points.begin(), points.end());
    EXPECT_EQ(std::count(points.begin(), points.end(), U' '), 2);
    EXPECT_EQ(std::unique(points.begin(), points.end()) - points.begin(), 255);
}

}  // namespace
}  // namespace console
