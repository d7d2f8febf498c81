/*
 * Turns a frame into plain text, one character per cell and a newline after each row, once for
 * what the cells show and once for their colours.
 */
#include "console/screen_report.h"

#include "console/text.h"
#include "console/text_rows.h"

namespace console {

std::string screenText(const Frame& frame) {
    std::string out;
    for (int row = 0; row < TextRows; ++row) {
        for (int column = 0; column < TextColumns; ++column) {
            // Blank is asked before printed, so a printed space, or a character printed in colour
            // 0, reads as a space.
            if (frame.cellIsBlank(row, column)) {
                out += ' ';
            } else if (frame.cell(row, column).printed) {
                out += utf8(cellCharacter(frame, row, column));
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
            // Here printed comes first, so a printed space still gives its colour digit.
            if (frame.cell(row, column).printed) {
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
