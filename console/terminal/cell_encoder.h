// Terminal cells to bytes: only the cells that changed, in 24-bit, 16- or 8-colour SGR, or in
// no colour at all.
#pragma once

#include <string>

#include "console/terminal/term_cell.h"

namespace console::terminal {

enum class ColorMode { Monochrome, Ansi8, Ansi16, TrueColor };

// The ANSI colour number (0..15) of a VGA colour: VGA counts blue-green-red, ANSI red-green-blue.
int ansiColor(int vgaColor);

// Where the 80 × 30 cells go on the terminal: the terminal cell of their top-left corner (from
// 0), how many of their rows and columns are shown (the others hold nothing), and the
// terminal's width.
struct Placement {
    int row = 0;
    int column = 0;
    int rows = TextRows;
    int columns = TextColumns;
    int terminalColumns = TextColumns;
    bool operator==(const Placement&) const = default;
};

class CellEncoder {
  public:
    // `cursorAddress` is terminfo's cursor addressing for a terminal whose form is not
    // ECMA-48's, empty for the ECMA-48 forms.
    explicit CellEncoder(ColorMode mode, std::string cursorAddress = {})
        : mode_(mode), cursorAddress_(std::move(cursorAddress)) {}

    // The bytes that make the terminal show `next`: every shown cell when nothing is known of
    // the screen (at first, after forget() or a new placement), else only those that differ
    // from what the previous call wrote.
    std::string update(const CellGrid& next);

    // Something else wrote to the terminal: nothing is known of its cells, colours or cursor.
    void forget() { known_ = false; }

    // Something else was written: the cursor and the colours are not known.
    void wroteElsewhere() { row_ = column_ = fg_ = bg_ = -1; }

    // Whether terminal row `row` holds cells of the picture.
    bool holdsRow(int row) const;

    // The bytes that write terminal row `row`'s cells again as last written (something else
    // was written over them).
    std::string rewriteRow(int row);

    void place(const Placement& placement);

    ColorMode mode() const { return mode_; }

    // The bytes that move the cursor to terminal cell (row, column), from 0.
    std::string cursorTo(int row, int column) const;

  private:
    void moveTo(std::string& out, int row, int column);
    void write(std::string& out, int row, int column, const TermCell& cell);
    void setColors(std::string& out, const TermCell& cell);

    ColorMode mode_ = ColorMode::Ansi16;
    std::string cursorAddress_;
    Placement placement_;
    bool known_ = false;
    CellGrid shown_{};
    int row_ = -1;  // cursor on the terminal, -1 unknown
    int column_ = -1;
    int fg_ = -1;  // current SGR colours, -1 unknown
    int bg_ = -1;
};

}  // namespace console::terminal
