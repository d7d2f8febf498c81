/*
 * Translates between input events and the words of a script: readScriptToken parses one word into
 * a key, a clock reading or a click, while keyToken, pointToken and clockToken write such words.
 * Both directions share the Named table, so a key listed there is written by its name and read
 * back from it. Reading tries the forms in a fixed order (single character, name, hex byte, then
 * the prefixed forms) and gives nullopt for a word that fits none.
 */
#include "console/script_tokens.h"

#include <cstdio>
#include <utility>

#include "console/frame.h"
#include "console/key_texts.h"

namespace console {

namespace {

// The names of the keys that the game tests, as a recording writes them.
constexpr std::pair<std::string_view, std::string_view> Named[] = {
    {"Up", UpArrow},       {"Down", DownArrow}, {"Left", LeftArrow},
    {"Right", RightArrow}, {"Enter", EnterKey}, {"Esc", EscapeKey},
};
// The length of "Right" and "Enter"; readScriptToken would not find a longer name added to Named
// unless this grows too.
constexpr std::size_t LongestName = 5;

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsAnyCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// Whether `text` begins with `prefix` in any case, which is then taken off it.
bool takePrefix(std::string_view& text, std::string_view prefix) {
    if (text.size() < prefix.size() || !equalsAnyCase(text.substr(0, prefix.size()), prefix)) {
        return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = lowerAscii(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::optional<int> hexByte(std::string_view text) {
    // The length is tested first because the digits are then read by position; 0x4B gives 4 * 16 +
    // 11 = 75.
    if (text.size() != 4 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X') ||
        hexDigit(text[2]) < 0 || hexDigit(text[3]) < 0) {
        return std::nullopt;
    }
    return hexDigit(text[2]) * 16 + hexDigit(text[3]);
}

// Exactly `digits` decimal digits (any number from 1 to 3 when `digits` is 0), nothing else.
std::optional<int> decimal(std::string_view text, std::size_t digits = 0) {
    // Without a fixed count, 3 digits at most keep the value to 999.
    if (digits ? text.size() != digits : text.empty() || text.size() > 3) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string hexToken(std::string_view prefix, unsigned char byte) {
    char text[16];
    // A string_view need not end in a zero byte, so its length is passed along.
    std::snprintf(text, sizeof text, "%.*s0x%02x", static_cast<int>(prefix.size()), prefix.data(),
                  byte);
    return text;
}

}  // namespace

std::optional<long> readTimeOfDay(std::string_view text) {
    if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') {
        return std::nullopt;
    }
    auto hours = decimal(text.substr(0, 2), 2), minutes = decimal(text.substr(3, 2), 2);
    auto seconds = decimal(text.substr(6, 2), 2), hundredths = decimal(text.substr(9, 2), 2);
    if (!hours || !minutes || !seconds || !hundredths || *hours > 23 || *minutes > 59 ||
        *seconds > 59) {
        return std::nullopt;
    }
    // 01:02:03.04 gives ((1 * 60 + 2) * 60 + 3) * 100 + 4 = 372304; the largest result, for
    // 23:59:59.99, is 8639999.
    return ((*hours * 60L + *minutes) * 60 + *seconds) * 100 + *hundredths;
}

std::optional<ScriptToken> readScriptToken(std::string_view token) {
    ScriptToken read;
    auto key = [&read](char first, char second, std::uint8_t length) {
        read.keyBytes = {first, second};
        read.keyLength = length;
        return read;
    };
    // A lone digit is therefore the key itself: "5" is the character 5, not a byte value.
    if (token.size() == 1) {  // no name is one character long
        return key(token[0], '\0', 1);
    }
    if (token.size() <= LongestName) {
        for (const auto& [name, text] : Named) {
            if (equalsAnyCase(token, name)) {
                return key(text[0], text.size() > 1 ? text[1] : '\0',
                           static_cast<std::uint8_t>(text.size()));
            }
        }
    }
    if (auto byte = hexByte(token)) {
        return key(static_cast<char>(*byte), '\0', 1);
    }
    // A failed takePrefix leaves rest whole, so each prefix is tried on the full token; once one
    // matches, a bad remainder ends the parse.
    std::string_view rest = token;
    if (takePrefix(rest, "ext:")) {
        if (auto code = hexByte(rest)) {
            return key('\0', static_cast<char>(*code), 2);
        }
        return std::nullopt;
    }
    if (takePrefix(rest, "clock:")) {
        if (auto hundredths = readTimeOfDay(rest)) {
            read.kind = ScriptToken::Kind::Clock;
            read.hundredths = *hundredths;
            return read;
        }
        return std::nullopt;
    }
    // click:X,Y with X and Y plain decimal numbers on the screen.
    if (!takePrefix(rest, "click:")) {
        return std::nullopt;
    }
    std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    auto x = decimal(rest.substr(0, comma)), y = decimal(rest.substr(comma + 1));
    // decimal takes no sign, so only the upper bounds need a test: click:639,479 is the last point
    // accepted.
    if (!x || !y || *x >= ScreenWidth || *y >= ScreenHeight) {
        return std::nullopt;
    }
    read.kind = ScriptToken::Kind::Point;
    read.x = *x;
    read.y = *y;
    return read;
}

std::string keyToken(std::string_view keyText) {
    for (const auto& [name, text] : Named) {
        if (keyText == text) {
            return std::string(name);
        }
    }
    if (keyText.size() == 2 && keyText[0] == '\0') {
        return hexToken("ext:", static_cast<unsigned char>(keyText[1]));
    }
    // One byte; a longer text, which no presenter sends, as its bytes one by one.
    std::string tokens;
    for (char c : keyText) {
        if (!tokens.empty()) {
            tokens += ' ';
        }
        // A space goes out as 0x20, which keeps it apart from the blanks between tokens. Bytes
        // from 0x80 up fail one of the two tests whether char is signed or not, and so become hex.
        tokens +=
            c > ' ' && c < 0x7F ? std::string(1, c) : hexToken("", static_cast<unsigned char>(c));
    }
    return tokens;
}

std::string pointToken(int x, int y) {
    char text[32];
    std::snprintf(text, sizeof text, "click:%d,%d", x, y);
    return text;
}

std::string clockToken(long hundredths) {
    char text[64];
    // Undoes the sum in readTimeOfDay: 372304 gives 1, 62 % 60 = 2, 3723 % 60 = 3 and 4, each
    // padded to the two digits that function demands.
    std::snprintf(text, sizeof text, "clock:%02ld:%02ld:%02ld.%02ld", hundredths / 360000,
                  hundredths / 6000 % 60, hundredths / 100 % 60, hundredths % 100);
    return text;
}

}  // namespace console
