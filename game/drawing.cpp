#include "game/drawing.h"

#include "console/numbers.h"
#include "console/screen.h"
#include "game/state.h"

using namespace console;

// Rows outer, columns inner; each cell gets its outline first and its inside second.
void drawBoard() {
    for (float Y = 0; Y <= 40; Y += 10) {
        for (float X = 0; X <= 40; X += 10) {
            drawBox(X, Y, X + 10, Y + 10, 4);
            float n = X / 10 + Y * 5 / 10 + 1;
            float inside = 0;
            if (Board[nearestInteger(n)] == 1) {
                inside = 11;
            }
            fillBox(X + 1, Y + 1, X + 9, Y + 9, inside);
        }
    }
}

// The frame lies on the cell's outline, so colour 4 gives back the plain grid.
void drawCursor(float column, float row, float color) {
    drawBox(10 * column, 10 * row, 10 * column + 10, 10 * row + 10, color);
}
