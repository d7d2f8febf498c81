// The board's operations: cell numbers, the press rule, and the starting board kept and brought
// back.
#pragma once

#include "game/state.h"

float cellNumber(float column, float row);
// Flips one cell, 1 to 25.
void toggleCell(float cell);
// The press rule: the cell under the Cursor and its up to four neighbours flip; one move more.
void pressCell();
void saveStartBoard();
void restoreStartBoard();
