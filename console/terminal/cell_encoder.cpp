/*
 * Turns a grid of cells into terminal output by remembering what it last sent. update() skips
 * cells equal to those in shown_; write() emits the others, and moveTo() and setColors() add only
 * the escape sequences that the tracked cursor and colours make necessary. Those tracked values
 * must match the terminal, so after other output forget() or wroteElsewhere() has to come before
 * the next update(). rewriteRow() repeats one row from shown_ without changing it.
 */
#include "console/terminal/cell_encoder.h"

#include "console/palette.h"
#include "console/terminal/terminal_type.h"
#include "console/text.h"

namespace console::terminal {

// Swaps bits 0 and 2 and keeps the green and bright bits: VGA 1 (blue) gives 4, VGA 12 (binary
// 1100) gives 9.
int ansiColor(int vga) {
    return (vga & 8) | ((vga & 1) << 2) | (vga & 2) | ((vga & 4) >> 2);
}

namespace {

void appendColor(std::string& out, bool background, int vga, ColorMode mode) {
    // The first colour follows the bracket directly; a second one in the same sequence needs a
    // semicolon before it.
    if (!out.empty() && out.back() != '[') {
        out += ';';
    }
    if (mode == ColorMode::TrueColor) {
        Rgb rgb = VgaPalette[static_cast<std::size_t>(vga & 15)];
        out += background ? "48;2;" : "38;2;";
        out += std::to_string(rgb.r) + ';' + std::to_string(rgb.g) + ';' + std::to_string(rgb.b);
        return;
    }
    int ansi = mode == ColorMode::Ansi8 ? ansiColor(vga) & 7 : ansiColor(vga);
    // Colours 8 to 15 have their own range of codes: foreground 9 gives 90 + 1 = 91, while
    // background 4 gives 44.
    int base = ansi < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
    out += std::to_string(base + (ansi & 7));
}

}  // namespace

std::string CellEncoder::cursorTo(int row, int column) const {
    if (!cursorAddress_.empty()) {
        return terminal::cursorTo(cursorAddress_, row, column);
    }
    return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

void CellEncoder::place(const Placement& placement) {
    placement_ = placement;
    known_ = false;
}

bool CellEncoder::holdsRow(int row) const {
    return known_ && row >= placement_.row && row < placement_.row + placement_.rows;
}

std::string CellEncoder::rewriteRow(int row) {
    std::string out;
    if (!holdsRow(row)) {
        return out;
    }
    // The cursor may be anywhere by now, so the row has to start with a full move.
    wroteElsewhere();
    for (int column = 0; column < placement_.columns; ++column) {
        write(out, row - placement_.row, column, cellAt(shown_, row - placement_.row, column));
    }
    return out;
}

void CellEncoder::moveTo(std::string& out, int row, int column) {
    if (row == row_ && column == column_) {
        return;
    }
    // A terminal with its own addressing gets none of the ECMA-48 shortcuts below.
    if (!cursorAddress_.empty()) {
        out += cursorTo(row, column);
    } else if (row == row_ && column > column_ && column_ >= 0) {
        int gap = column - column_;
        out += gap == 1 ? "\x1b[C" : "\x1b[" + std::to_string(gap) + "C";
    } else if (row == 0 && column == 0) {
        out += "\x1b[H";
    } else if (column == 0) {
        out += "\x1b[" + std::to_string(row + 1) + "H";
    } else {
        out += cursorTo(row, column);
    }
    row_ = row;
    column_ = column;
}

void CellEncoder::setColors(std::string& out, const TermCell& cell) {
    if (mode_ == ColorMode::Monochrome) {
        return;
    }
    // AnyColor accepts whatever foreground is set, so fg_ stays as it is.
    bool fgChange = cell.fg != AnyColor && cell.fg != fg_;
    bool bgChange = cell.bg != bg_;
    if (!fgChange && !bgChange) {
        return;
    }
    std::string sgr = "\x1b[";
    if (fgChange) {
        appendColor(sgr, false, cell.fg, mode_);
        fg_ = cell.fg;
    }
    if (bgChange) {
        appendColor(sgr, true, cell.bg, mode_);
        bg_ = cell.bg;
    }
    out += sgr + 'm';
}

// Cell (row, column) of the picture.
void CellEncoder::write(std::string& out, int row, int column, const TermCell& cell) {
    int onTerminal = placement_.column + column;
    moveTo(out, placement_.row + row, onTerminal);
    setColors(out, cell);
    out += utf8(cell.character);
    // On the terminal's last column the cursor stays there (autowrap off) or waits to wrap, so
    // where it stands after that is not known.
    column_ = onTerminal + 1 < placement_.terminalColumns ? onTerminal + 1 : -1;
    if (column_ < 0) {
        row_ = -1;
    }
}

std::string CellEncoder::update(const CellGrid& next) {
    std::string out;
    if (!known_) {
        // No real position or colour equals -1, so the first cell written sends its own.
        row_ = column_ = fg_ = bg_ = -1;
    }
    for (int row = 0; row < placement_.rows; ++row) {
        for (int column = 0; column < placement_.columns; ++column) {
            const TermCell& cell = cellAt(next, row, column);
            if (known_ && cellAt(shown_, row, column) == cell) {
                continue;
            }
            write(out, row, column, cell);
        }
    }
    shown_ = next;
    known_ = true;
    return out;
}

}  // namespace console::terminal
