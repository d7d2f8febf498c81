/*
 * Flips cells of a board numbered 1 to 25 row by row, and copies the whole board to and from
 * StartBoard.
 */
#include "game/board.h"

#include "console/numbers.h"

using console::nearestInteger;
using console::nearestInteger32;

// Both count from 0: column 2, row 1 gives 1 * 5 + 2 + 1 = 8.
float cellNumber(float column, float row) {
    return row * 5 + column + 1;
}

void toggleCell(float cell) {
    int n = nearestInteger(cell);
    Board[n] = static_cast<float>(nearestInteger32(Board[n]) ^ 1);
}

// The tests are made on the column and the row, so a press never reaches across an edge.
void pressCell() {
    float c = Cursor.Column;
    float r = Cursor.Row;
    MoveCount = MoveCount + 1;
    toggleCell(r * 5 + c + 1);
    if (c - 1 >= 0) {
        toggleCell((c - 1) + r * 5 + 1);
    }
    // At column 4, row 0 the cell is 5; untested, this would flip 6, the next row's first.
    if (c + 1 <= 4) {
        toggleCell((c + 1) + r * 5 + 1);
    }
    if (r - 1 >= 0) {
        toggleCell(r * 5 - 5 + c + 1);
    }
    if (r + 1 <= 4) {
        toggleCell(r * 5 + 5 + c + 1);
    }
}

void saveStartBoard() {
    for (int n = 1; n <= 25; n++) {
        StartBoard[n] = Board[n];
    }
}

void restoreStartBoard() {
    for (int n = 1; n <= 25; n++) {
        Board[n] = StartBoard[n];
    }
}
