// What the line mode says of the screen: on a new screen its text rows, its board row by row
// and the frame's cell; after that only what changed, in the same words each time.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/board_view.h"
#include "console/frame.h"

namespace console::terminal {

// The screen as the line mode reads it.
struct ScreenWords {
    std::array<std::string, TextRows> rows;  // each text row's words (console/text_rows.h)
    BoardView board;
    std::uint64_t clears = 0;
};

ScreenWords readScreen(const Frame& frame, const BoardView& board);

// The lines (each ending in a line feed) that tell `now` to someone who was told `before`; all of
// it when there was nothing before or the screen has been cleared since. Text rows that are not
// empty come first, top to bottom; then the board's rows ("Row 2: lit dark dark lit dark"): after
// a press of the frame's cell those that changed, after any other change of its cells all of
// them; then the frame's cell ("Frame: row 2, column 3") when it moved.
std::string linesFor(const ScreenWords* before, const ScreenWords& now);

}  // namespace console::terminal
