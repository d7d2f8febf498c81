/*
 * Works out which screen is up from the hint text on it, then packs the shared game state into a
 * BoardView: the lit cells as a bit mask, and the place of the frame that this screen moves.
 */
#include "game/board_view.h"

#include "console/key_texts.h"
#include "console/numbers.h"
#include "game/board.h"
#include "game/layout.h"
#include "game/shown.h"
#include "game/state.h"

using namespace console;

BoardView describeBoard() {
    const CellPosition* frame = nullptr;
    if (shown(PlayHint)) {
        frame = &Cursor;
    } else if (shown(EditorHint)) {
        frame = &EditCursor;
    } else if (!shown(SelectionHint)) {
        return {};
    }
    BoardView view;
    view.rows = view.columns = nearestInteger(BoardCells);
    int edge = nearestInteger(BoardPixels);  // the last outline's pixels belong to the board
    view.area = Rect{0, 0, edge + 1, edge + 1};
    for (int row = 0; row < view.rows; ++row) {
        for (int column = 0; column < view.columns; ++column) {
            if (Board[nearestInteger(
                    cellNumber(static_cast<float>(column), static_cast<float>(row)))] == 1) {
                // Bits count from 0 where Board counts from 1: row 1, column 2 sets bit 7 for
                // Board[8].
                view.lit |= 1u << (row * view.columns + column);
            }
        }
    }
    if (frame) {
        view.frameRow = nearestInteger(frame->Row);
        view.frameColumn = nearestInteger(frame->Column);
        // Enter presses the cell under the frame on both screens.
        view.pressed = KeyText == EnterKey;
    }
    return view;
}
