// Texts as the game compares them, and the UTF-8 the presenters and reports exchange.
#include <gtest/gtest.h>

#include <string>

#include "console/text.h"

using namespace console;

namespace {

// Covers plain letters, letters that are already capital, and texts holding characters outside A
// to Z.
TEST(Text, ToUpperChangesOnlyLowerCaseLetters) {
    EXPECT_EQ(toUpper("q"), "Q");
    EXPECT_EQ(toUpper("Q"), "Q");
    // The zero character must not end the text: both characters have to come back.
    EXPECT_EQ(toUpper(charText(0) + "K"), charText(0) + "K");
    // The characters next to the letter ranges: subtracting 0x20 from '{' or '`' would give '[' or
    // '@', so a bound wrong by one shows here.
    EXPECT_EQ(toUpper("az{`@"), "AZ{`@");
    // In Latin-1 this byte would be a small letter with 0xC1 as its capital; here only ASCII
    // letters change.
    EXPECT_EQ(toUpper(charText(0xE1)), charText(0xE1));
}

TEST(Text, EqualityNeedsEqualLengthAndBytes) {
    EXPECT_NE(charText(0), Text());
    EXPECT_NE(charText(0) + "K", Text("K"));
    EXPECT_EQ(charText(27).size(), 1u);
}

TEST(Utf8, EncodesEachLengthAndDecodesItBack) {
    for (char32_t c : {U'A', U'\u00e9', U'\u2591', U'\u25c4', U'\U0001F600'}) {
        std::string bytes = utf8(c);
        // The added "x" must stay unread, so length has to be the character's own 1, 2, 3, 3 or 4
        // bytes.
        Utf8Char back = decodeUtf8(bytes + "x");
        EXPECT_EQ(back.status, Utf8Char::Complete) << static_cast<unsigned>(c);
        EXPECT_EQ(back.codePoint, c);
        EXPECT_EQ(back.length, bytes.size());
    }
    EXPECT_EQ(utf8(U'\u00e9'), "\xc3\xa9");
    EXPECT_EQ(utf8(U'\u2591'), "\xe2\x96\x91");
}

TEST(Utf8, CutAndMalformedBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        Utf8Char::Status status;
        std::size_t length;  // what the reader skips when it is malformed
    };
    // Incomplete goes with length 0: nothing is skipped while more bytes may still come. 0xC0
    // could only begin a needlessly long form of an ASCII character and 0xF5 a value above
    // U+10FFFF, so each is refused as a lead, with length 1.
    const Case cases[] = {
        {"nothing yet", "", Utf8Char::Incomplete, 0},
        {"a lead byte alone", "\xe2", Utf8Char::Incomplete, 0},
        {"two of three bytes", "\xe2\x96", Utf8Char::Incomplete, 0},
        {"a continuation byte first", "\x96x", Utf8Char::Malformed, 1},
        {"an overlong lead", "\xc0\x80", Utf8Char::Malformed, 1},
        {"beyond Unicode", "\xf5\x80\x80\x80", Utf8Char::Malformed, 1},
        {"broken after two bytes: the breaking byte is read again", "\xe2\x96x",
         Utf8Char::Malformed, 2},
    };
    for (const Case& c : cases) {
        Utf8Char got = decodeUtf8(c.bytes);
        EXPECT_EQ(got.status, c.status) << c.name;
        EXPECT_EQ(got.length, c.length) << c.name;
    }
}

}  // namespace
