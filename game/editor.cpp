#include "console/key_texts.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "game/board.h"
#include "game/drawing.h"
#include "game/layout.h"
#include "game/screens.h"

using namespace console;

// The frame is first drawn after the first key that is not Escape, and never hidden on its
// own: the next drawBoard paints the outline over it.
void editPuzzle() {
    clearScreen();
    drawBoard();
    EditCursor.Column = 0;
    EditCursor.Row = 0;
    GameMode = Custom;
    for (;;) {
        locate(EditorHint.Row, EditorHint.Column);
        printText(EditorHint.Text);
        do {
            KeyText = pollKey();
        } while (KeyText.empty());

        if (KeyText == UpArrow && EditCursor.Row > 0) {
            EditCursor.Row = EditCursor.Row - 1;
        }
        if (KeyText == LeftArrow && EditCursor.Column > 0) {
            EditCursor.Column = EditCursor.Column - 1;
        }
        if (KeyText == DownArrow && EditCursor.Row < 4) {
            EditCursor.Row = EditCursor.Row + 1;
        }
        if (KeyText == RightArrow && EditCursor.Column < 4) {
            EditCursor.Column = EditCursor.Column + 1;
        }
        if (KeyText == EnterKey) {
            toggleCell(cellNumber(EditCursor.Column, EditCursor.Row));
        }
        if (KeyText == EscapeKey) {
            clearScreen();
            saveStartBoard();
            startPlay();
        }
        drawBoard();
        drawCursor(EditCursor.Column, EditCursor.Row, 2);
    }
}
