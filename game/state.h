// The game state, shared by every screen of the run.
#pragma once

#include "console/text.h"

// Cells 1 to 25 row by row from the top left, each 1 (lit) or 0 (dark); element 0 is unused.
extern float Board[26];
extern float StartBoard[26];

struct CellPosition {
    float Column;
    float Row;
};
extern CellPosition Cursor;      // the play frame
extern CellPosition EditCursor;  // the editor's frame

extern float MoveCount;
extern float GameMode;
inline constexpr float Normal = 0;
inline constexpr float Random = 1;
inline constexpr float Custom = 2;

extern float PuzzleNumber;
extern float PuzzleCount;

// The last key read by the screen that is waiting for one.
extern console::Text KeyText;

// Every game value back to zero, as when the program starts (tests run many games).
void resetGameState();
