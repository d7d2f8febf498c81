#include "game/drawing.h"

#include "console/numbers.h"
#include "console/screen.h"
#include "game/layout.h"
#include "game/state.h"

using namespace console;

// Rows outer, columns inner; each cell gets its outline first and its inside second.
void drawBoard() {
    for (float Y = 0; Y <= BoardPixels - CellPixels; Y += CellPixels) {
        for (float X = 0; X <= BoardPixels - CellPixels; X += CellPixels) {
            drawBox(X, Y, X + CellPixels, Y + CellPixels, 4);
            float n = X / CellPixels + Y * BoardCells / CellPixels + 1;
            float inside = 0;
            if (Board[nearestInteger(n)] == 1) {
                inside = 11;
            }
            fillBox(X + 1, Y + 1, X + CellPixels - 1, Y + CellPixels - 1, inside);
        }
    }
}

// The frame lies on the cell's outline, so colour 4 gives back the plain grid.
void drawCursor(float column, float row, float color) {
    drawBox(CellPixels * column, CellPixels * row, CellPixels * column + CellPixels,
            CellPixels * row + CellPixels, color);
}
