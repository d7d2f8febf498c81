// The board a screen shows, as the game describes it: the presenters that read the screen aloud
// (the page's mirror, the terminal's line mode) say from it what the board's pixels show.
#pragma once

#include <cstdint>

#include "console/frame.h"

namespace console {

struct BoardView {
    int rows = 0;  // 0 when the screen shows no board
    int columns = 0;
    Rect area;              // the board's pixels, which its cells share evenly
    std::uint32_t lit = 0;  // bit row * columns + column (both from 0) for each lit cell
    int frameRow = -1;      // the cell the frame marks, from 0; -1 when there is no frame
    int frameColumn = -1;
    bool pressed = false;  // the last key the game read pressed the cell the frame marks

    bool shown() const { return rows > 0; }
    bool framed() const { return frameRow >= 0; }
    bool isLit(int row, int column) const { return lit >> (row * columns + column) & 1; }
    friend bool operator==(const BoardView&, const BoardView&) = default;
};

// The game names how it describes the board it shows; without it no screen shows a board.
using BoardDescriber = BoardView (*)();
void setBoardDescriber(BoardDescriber describe);

// The board the screen shows now, as the game describes it.
BoardView shownBoard();

}  // namespace console
