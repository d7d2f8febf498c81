/*
 * Steps through the built-in puzzles with the arrow keys, loading and drawing each one as its
 * number comes up. Enter starts play with the puzzle on display.
 */
#include "console/key_texts.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "game/drawing.h"
#include "game/layout.h"
#include "game/puzzle_book.h"
#include "game/screens.h"
#include "game/state.h"

using namespace console;

void selectPuzzle() {
    clearScreen();
    locate(SelectionHint.Row, SelectionHint.Column);
    printText(SelectionHint.Text);
    PuzzleNumber = 1;
    PuzzleCount = 5;
    do {
        locate(PuzzleLabel.Row, PuzzleLabel.Column);
        printText(PuzzleLabel.Text, NoLineEnd);
        printNumber(PuzzleNumber);
        loadPuzzle(PuzzleNumber);
        drawBoard();

        do {
            KeyText = pollKey();
        } while (KeyText.empty());
        // At 1 or at PuzzleCount the number stays put, and the same puzzle is loaded and drawn
        // again.
        if (KeyText == LeftArrow && PuzzleNumber > 1) {
            PuzzleNumber = PuzzleNumber - 1;
        }
        if (KeyText == RightArrow && PuzzleNumber < PuzzleCount) {
            PuzzleNumber = PuzzleNumber + 1;
        }
    } while (KeyText != EnterKey);
    clearScreen();
    startPlay();
}
