/*
 * Maps a Unicode code point to its code page 437 code, directly for printable ASCII and otherwise
 * by a linear table search.
 */
#include "console/font.h"

namespace console {

std::optional<std::uint8_t> cp437Code(char32_t codePoint) {
    if (codePoint >= 0x20 && codePoint < 0x7F) {
        return static_cast<std::uint8_t>(codePoint);  // ASCII stands for itself
    }
    // Starts at 1 because code 0 is only a second space.
    for (std::size_t code = 1; code < Cp437ToUnicode.size(); ++code) {
        if (Cp437ToUnicode[code] == codePoint) {
            return static_cast<std::uint8_t>(code);
        }
    }
    return std::nullopt;
}

}  // namespace console
