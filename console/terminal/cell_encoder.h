// Terminal cells to bytes: only the cells that changed, in 24-bit or 16-colour SGR.
#pragma once

#include <string>

#include "console/terminal/term_cell.h"

namespace console::terminal {

enum class ColorMode { Ansi16, TrueColor };

// The ANSI colour number (0..15) of a VGA colour: VGA counts blue-green-red, ANSI red-green-blue.
int ansiColor(int vgaColor);

class CellEncoder {
  public:
    explicit CellEncoder(ColorMode mode) : mode_(mode) {}

    // The bytes that make the terminal show `next` in its top-left 80 × 30 cells: every cell when
    // nothing is known of the screen (at first or after forget()), else only those that differ
    // from what the previous call wrote.
    std::string update(const CellGrid& next);

    // Something else wrote to the terminal: nothing is known of its cells, colours or cursor.
    void forget() { known_ = false; }

    ColorMode mode() const { return mode_; }

  private:
    void moveTo(std::string& out, int row, int column);
    void setColors(std::string& out, const TermCell& cell);

    ColorMode mode_ = ColorMode::Ansi16;
    bool known_ = false;
    CellGrid shown_{};
    int row_ = -1;  // cursor, -1 unknown
    int column_ = -1;
    int fg_ = -1;  // current SGR colours, -1 unknown
    int bg_ = -1;
};

}  // namespace console::terminal
