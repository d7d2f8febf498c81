/*
 * Checks the frame's pixels against the font to tell which text cells still show what was printed
 * in them, and turns that into two plain-text dumps, one of characters and one of colours. Both
 * walk the screen row by row. They differ in whether blankness or the character is tested first,
 * which decides how a printed space comes out.
 */
#include "console/screen_report.h"

#include "console/font.h"
#include "console/text.h"

namespace console {

bool cellShowsItsCharacter(const Frame& frame, int row, int column) {
    const TextCell& cell = frame.cell(row, column);
    if (!cell.printed) {
        return false;
    }
    const Glyph& glyph = Font8x16[cell.character];
    for (int y = 0; y < CellHeight; ++y) {
        for (int x = 0; x < CellWidth; ++x) {
            // Bit 7 is the leftmost pixel: x = 0 tests 0x80, x = 3 tests 0x10.
            bool lit = glyph[static_cast<std::size_t>(y)] & (0x80 >> x);
            std::uint8_t expected = lit ? cell.color : 0;
            if (frame.pixel(column * CellWidth + x, row * CellHeight + y) != expected) {
                return false;
            }
        }
    }
    return true;
}

std::string screenText(const Frame& frame) {
    std::string out;
    for (int row = 0; row < TextRows; ++row) {
        for (int column = 0; column < TextColumns; ++column) {
            if (frame.cellIsBlank(row, column)) {
                out += ' ';
            } else if (cellShowsItsCharacter(frame, row, column)) {
                out += utf8(Cp437ToUnicode[frame.cell(row, column).character]);
            } else {
                out += utf8(U'\u2591');
            }
        }
        out += '\n';
    }
    return out;
}

std::string screenColors(const Frame& frame) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (int row = 0; row < TextRows; ++row) {
        for (int column = 0; column < TextColumns; ++column) {
            // Tested before blankness, so a printed glyph with no lit pixel gives its colour
            // digit, not a dot.
            if (cellShowsItsCharacter(frame, row, column)) {
                out += digits[frame.cell(row, column).color & 15];
            } else if (frame.cellIsBlank(row, column)) {
                out += '.';
            } else {
                out += '#';
            }
        }
        out += '\n';
    }
    return out;
}

}  // namespace console
