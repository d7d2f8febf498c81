// The board as the presenters that read the screen aloud are told of it.
#pragma once

#include "console/board_view.h"

// The board the screen now shows: on the selection screen without a frame, in the editor and in
// play with the frame of that screen; none on the title. In the editor the frame is named from
// the start, on the cell that the first Enter changes, although it is drawn only after a key.
console::BoardView describeBoard();
