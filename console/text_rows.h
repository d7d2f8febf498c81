// The screen's text read as words: what the page's mirror and the terminal's line mode say.
#pragma once

#include <string>

#include "console/frame.h"

namespace console {

// What text cell (row, column), from 0, reads as: the character printed there while the cell
// shows it, else a space.
char32_t cellCharacter(const Frame& frame, int row, int column);

// Text row `row` (from 0) as UTF-8, each cell as it reads, without the spaces at either end;
// empty for a row that shows no text.
std::string textRow(const Frame& frame, int row);

}  // namespace console
