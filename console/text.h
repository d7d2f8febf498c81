// Texts are byte strings: equal only with equal length and bytes. Also the UTF-8 that the
// presenters and reports exchange with the world outside.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace console {

using Text = std::string;

// The one-character text of a code 0..255.
Text charText(int code);

// A copy in which a to z become A to Z; every other byte stays.
Text toUpper(const Text& text);

// UTF-8 of one Unicode code point.
std::string utf8(char32_t codePoint);

// The UTF-8 character at the start of some bytes.
struct Utf8Char {
    enum Status { Complete, Incomplete, Malformed };
    Status status = Malformed;
    char32_t codePoint = 0;  // when Complete
    std::size_t length = 0;  // Complete: the character's bytes; Malformed: the bytes to skip
};
// Incomplete: the bytes so far begin a character, and more are needed (none is complete).
Utf8Char decodeUtf8(std::string_view bytes);

}  // namespace console
