// The board in the top-left corner of the screen, and the frame that marks a cell.
#pragma once

void drawBoard();
void drawCursor(float column, float row, float color);
