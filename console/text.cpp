/*
 * Converts character codes and letter case, and encodes and decodes UTF-8 one character at a time,
 * keeping no state between calls. A caller walking through bytes advances by the length decodeUtf8
 * returns; Incomplete returns 0, so those bytes must stay until more follow.
 */
#include "console/text.h"

namespace console {

Text charText(int code) {
    // Code 0 gives a text of one zero byte, not an empty text.
    return Text(1, static_cast<char>(static_cast<unsigned char>(code)));
}

Text toUpper(const Text& text) {
    Text upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC becomes E2 82 AC: its top 4 bits are 2, the middle 6 are 2 and the low 6 are 2C.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

Utf8Char decodeUtf8(std::string_view bytes) {
    if (bytes.empty()) {
        return {Utf8Char::Incomplete, 0, 0};
    }
    auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) {
        return {Utf8Char::Complete, lead, 1};
    }
    // C0 and C1 would only begin overlong forms; above F4 lies beyond Unicode.
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4) {
        return {Utf8Char::Malformed, 0, 1};
    }
    // Leaves the lead's 5, 4 or 3 payload bits for lengths 2, 3 and 4: the masks are 1F, 0F and
    // 07.
    char32_t codePoint = lead & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) {
        // Tested byte by byte, so a wrong byte already present gives Malformed even when the input
        // is also too short.
        if (i >= bytes.size()) {
            return {Utf8Char::Incomplete, 0, 0};
        }
        auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0) != 0x80) {
            return {Utf8Char::Malformed, 0, i};  // the byte that broke it may begin the next
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return {Utf8Char::Complete, codePoint, length};
}

}  // namespace console
