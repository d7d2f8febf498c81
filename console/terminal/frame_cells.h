// The screen as terminal cells: text as characters, pixel graphics as half blocks.
#pragma once

#include <array>
#include <cstdint>

#include "console/presenter.h"
#include "console/terminal/term_cell.h"

namespace console::terminal {

// A pixel of the screen; none when x is negative.
struct ScreenPoint {
    std::int16_t x = -1;
    std::int16_t y = -1;
    bool none() const { return x < 0; }
    bool operator==(const ScreenPoint&) const = default;
};

struct CellPicture {
    CellGrid cells{};
    // The screen pixel each cell stands for, where a click on it points: the middle of a text
    // cell, the pixel a half-block cell shows (of its two, the one from the longer run), none
    // for a cell a compacted picture left empty.
    std::array<ScreenPoint, TextColumns * TextRows> points{};
    // Past the rightmost column and the lowest row of the cells that show anything.
    int usedColumns = 0;
    int usedRows = 0;
};

// Each cell that shows its printed character becomes that character (Unicode) in its colour.
// Each connected region of other non-blank cells is drawn with half blocks from its
// run-compacted pixels (see compactRuns), placed at the region's top-left cell; where that
// would cover text or another region it falls back to one row per run, and then to that picture
// sampled down to the region's own cells.
//
// A cell's two halves are drawn as "▀" or "▄", whichever leaves the edge a font may not reach
// in the colour of the neighbour there, so that no seam runs through an area of one colour; a
// cell of one colour is a space in it.
//
// In `monochrome` no cell has a colour: text is its characters, and a half-block cell is a
// character by how bright its halves are: blank for black, a shade (light, medium, dark) for
// the middle colours, a full block (or a half block, for one bright half) for the bright ones.
CellPicture frameToCells(const Frame& frame, bool monochrome = false);

}  // namespace console::terminal
