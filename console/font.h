// The 8×16 glyphs of the 256 code page 437 characters, and their Unicode equivalents.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace console {

// One byte per glyph row, top row first; bit 7 is the leftmost pixel.
using Glyph = std::array<std::uint8_t, 16>;
extern const std::array<Glyph, 256> Font8x16;

// The Unicode code point that code page 437 shows for each code, control codes as their
// graphic symbols (1 is ☺, 16 ►, 17 ◄); 0 and 32 are the space and 255 the no-break space.
extern const std::array<char32_t, 256> Cp437ToUnicode;

// The code whose character code page 437 shows as `codePoint` (1 to 255), if there is one.
std::optional<std::uint8_t> cp437Code(char32_t codePoint);

}  // namespace console
