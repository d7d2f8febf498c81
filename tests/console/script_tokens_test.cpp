// The key script's tokens: every key a presenter can send has one that reads back as it, and
// the spellings that a recording writes.
#include <gtest/gtest.h>

#include <string>

#include "console/key_texts.h"
#include "console/script_tokens.h"

using namespace console;

namespace {

// Covers 512 keys: each byte value alone, and each again as the second byte after a zero byte.
TEST(ScriptTokens, EveryKeyReadsBackAsItself) {
    for (int byte = 0; byte < 256; ++byte) {
        for (bool extended : {false, true}) {
            // Both forms carry their length, so byte 0 alone stays a one-byte key and is not taken
            // for an empty string.
            std::string key = extended ? std::string{'\0', static_cast<char>(byte)}
                                       : std::string(1, static_cast<char>(byte));
            std::string token = keyToken(key);
            auto read = readScriptToken(token);
            ASSERT_TRUE(read) << token;
            EXPECT_EQ(read->kind, ScriptToken::Kind::Key) << token;
            EXPECT_EQ(read->key(), key) << token;
            // A token holds no blank or line break, which is why the space key is spelled 0x20.
            EXPECT_EQ(token.find_first_of(" \t\r\n"), std::string::npos) << token;
        }
    }
}

TEST(ScriptTokens, RecordingsSpellKeysAsTheirNames) {
    // The last key is given its length of 2, since a view made from the bare literal would end at
    // its leading zero byte.
    const std::pair<std::string_view, std::string> Cases[] = {
        {UpArrow, "Up"},
        {DownArrow, "Down"},
        {LeftArrow, "Left"},
        {RightArrow, "Right"},
        {EnterKey, "Enter"},
        {EscapeKey, "Esc"},
        {"q", "q"},
        {"1", "1"},
        {" ", "0x20"},
        {"\x03", "0x03"},
        {"\x7f", "0x7f"},
        {"\xe9", "0xe9"},
        {std::string_view("\0\x3b", 2), "ext:0x3b"},
    };
    for (const auto& [key, token] : Cases) {
        EXPECT_EQ(keyToken(key), token);
    }
}

TEST(ScriptTokens, PointsAndTimesOfDayReadBack) {
    for (auto [x, y] : {std::pair{0, 0}, std::pair{639, 479}, std::pair{45, 7}}) {
        auto read = readScriptToken(pointToken(x, y));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->kind, ScriptToken::Kind::Point);
        EXPECT_EQ(std::pair(read->x, read->y), std::pair(x, y));
    }
    // 7:05:09 is 25509 seconds, so the argument is 2550903 hundredths; each field is padded to two
    // digits.
    EXPECT_EQ(clockToken(((7L * 60 + 5) * 60 + 9) * 100 + 3), "clock:07:05:09.03");
    // Midnight, 12:33:49.88 and 23:59:59.99, the last hundredth of a day.
    for (long hundredths : {0L, 4522988L, 8639999L}) {
        auto read = readScriptToken(clockToken(hundredths));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->kind, ScriptToken::Kind::Clock);
        EXPECT_EQ(read->hundredths, hundredths);
    }
    // Hour 24, minute 60 and column 640 each lie one past their range; others lack a digit or a
    // field.
    for (const char* bad : {"clock:24:00:00.00", "clock:12:60:00.00", "clock:1:00:00.00",
                            "clock:12:00:00", "CLOCK:12:00:00.0x", "click:640,0", "ext:0x"}) {
        EXPECT_FALSE(readScriptToken(bad)) << bad;
    }
}

}  // namespace
