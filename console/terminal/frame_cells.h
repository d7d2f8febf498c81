// The screen as terminal cells: text as characters, pixel graphics as half blocks.
#pragma once

#include "console/presenter.h"
#include "console/terminal/term_cell.h"

namespace console::terminal {

// Each cell that shows its printed character becomes that character (Unicode) in its colour.
// Each connected region of other non-blank cells is drawn with half blocks from its
// run-compacted pixels (see compactRuns), placed at the region's top-left cell; where that
// would cover text or another region it falls back to one row per run, and then to that picture
// sampled down to the region's own cells.
CellGrid frameToCells(const Frame& frame);

}  // namespace console::terminal
