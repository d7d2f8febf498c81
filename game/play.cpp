/*
 * Runs play as one loop: it draws the move count, the board and the frame, waits for a key and
 * acts on it. Arrows move Cursor within the board, and Enter presses the cell under it. The loop
 * has no exit of its own; Q leaves through endProgram.
 */
#include "console/key_texts.h"
#include "console/keyboard.h"
#include "console/run.h"
#include "console/screen.h"
#include "game/board.h"
#include "game/drawing.h"
#include "game/layout.h"
#include "game/puzzle_book.h"
#include "game/screens.h"

using namespace console;

namespace {
// Set by restartPuzzle: the running loop then begins play again at its first step instead of
// calling startPlay inside itself, so restarts never nest.
bool Restarting;
}  // namespace

void startPlay() {
    for (;;) {
        // Cleared first, or the inner loop would be skipped for ever after one restart.
        Restarting = false;
        Cursor.Column = 0;
        Cursor.Row = 0;
        while (!Restarting) {
            locate(MovesLabel.Row, MovesLabel.Column);
            printText(MovesLabel.Text, NoLineEnd);
            printNumber(MoveCount);
            locate(PlayHint.Row, PlayHint.Column);
            printText(PlayHint.Text);
            drawBoard();
            drawCursor(Cursor.Column, Cursor.Row, 2);

            do {
                KeyText = pollKey();
            } while (KeyText.empty());
            // Colour 4 takes the frame off while Cursor still names the cell it was drawn on.
            drawCursor(Cursor.Column, Cursor.Row, 4);

            if (KeyText == LeftArrow) {
                if (Cursor.Column > 0) {
                    Cursor.Column = Cursor.Column - 1;
                }
            } else if (KeyText == RightArrow) {
                if (Cursor.Column < 4) {
                    Cursor.Column = Cursor.Column + 1;
                }
            } else if (KeyText == UpArrow) {
                if (Cursor.Row > 0) {
                    Cursor.Row = Cursor.Row - 1;
                }
            } else if (KeyText == DownArrow) {
                if (Cursor.Row < 4) {
                    Cursor.Row = Cursor.Row + 1;
                }
            } else if (toUpper(KeyText) == "Q") {
                endProgram();
            } else if (KeyText == EnterKey) {
                pressCell();
            } else if (KeyText == EscapeKey) {
                restartPuzzle();
            }
        }
    }
}

void restartPuzzle() {
    // These modes bring the board back from StartBoard, so saveStartBoard must have run before, as
    // editPuzzle does; otherwise the puzzle is read again by its number.
    if (GameMode == Random || GameMode == Custom) {
        MoveCount = 0;
        restoreStartBoard();
    } else {
        loadPuzzle(PuzzleNumber);
        MoveCount = 0;
    }
    Restarting = true;
}
