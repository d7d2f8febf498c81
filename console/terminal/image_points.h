// Where a click on a character cell of the screen's image points, when the terminal reports
// clicks by character cell only: its cells are another size than the screen's text cells, so
// one covers parts of several things the screen shows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/presenter.h"
#include "console/terminal/frame_cells.h"

namespace console::terminal {

// Which of the screen's text cells show text, row by row.
using TextCells = std::array<bool, TextColumns * TextRows>;

// The cells of `frame` that show their printed character, and not a blank one.
TextCells textCellsOf(const Frame& frame);

// The screen pixel a click on `area` (the screen's pixels a character cell covers) points at:
// the middle of what it covers most. Up and down, what it covers is cut into pieces: each row
// of text cells with text in the area is one, and the other pixel rows go by runs of rows that
// are alike across the area (so a board's lines and insides are pieces of their own); the
// longest piece wins, and of pieces as long the one nearest the middle. Then likewise across,
// within the rows of that piece. `pixels` is the screen, row by row.
ScreenPoint coveredMost(const std::vector<std::uint8_t>& pixels, const TextCells& text, Rect area);

}  // namespace console::terminal
