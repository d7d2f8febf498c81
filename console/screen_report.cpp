#include "console/screen_report.h"

#include "console/font.h"

namespace console {

namespace {

std::uint8_t pixelAt(const Frame& frame, int x, int y) {
    return frame.pixels[static_cast<std::size_t>(y * ScreenWidth + x)];
}

bool cellIsBlank(const Frame& frame, int row, int column) {
    for (int y = 0; y < CellHeight; ++y) {
        for (int x = 0; x < CellWidth; ++x) {
            if (pixelAt(frame, column * CellWidth + x, row * CellHeight + y) != 0) {
                return false;
            }
        }
    }
    return true;
}

const TextCell& cellAt(const Frame& frame, int row, int column) {
    return frame.cells[static_cast<std::size_t>(row * TextColumns + column)];
}

}  // namespace

std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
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

bool cellShowsItsCharacter(const Frame& frame, int row, int column) {
    const TextCell& cell = cellAt(frame, row, column);
    if (!cell.printed) {
        return false;
    }
    const Glyph& glyph = Font8x16[cell.character];
    for (int y = 0; y < CellHeight; ++y) {
        for (int x = 0; x < CellWidth; ++x) {
            bool lit = glyph[static_cast<std::size_t>(y)] & (0x80 >> x);
            std::uint8_t expected = lit ? cell.color : 0;
            if (pixelAt(frame, column * CellWidth + x, row * CellHeight + y) != expected) {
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
            if (cellIsBlank(frame, row, column)) {
                out += ' ';
            } else if (cellShowsItsCharacter(frame, row, column)) {
                out += utf8(Cp437ToUnicode[cellAt(frame, row, column).character]);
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
            if (cellShowsItsCharacter(frame, row, column)) {
                out += digits[cellAt(frame, row, column).color & 15];
            } else if (cellIsBlank(frame, row, column)) {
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
