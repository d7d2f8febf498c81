/*
 * Holds the globals through which the screens share the board, the counters and the last key, with
 * one reset for all.
 */
#include "game/state.h"

float Board[26];
float StartBoard[26];
CellPosition Cursor;
CellPosition EditCursor;
float MoveCount;
float GameMode;
float PuzzleNumber;
float PuzzleCount;
console::Text KeyText;

void resetGameState() {
    for (int n = 0; n <= 25; n++) {
        Board[n] = 0;
        StartBoard[n] = 0;
    }
    Cursor = {0, 0};
    EditCursor = {0, 0};
    MoveCount = 0;
    GameMode = Normal;
    PuzzleNumber = 0;
    PuzzleCount = 0;
    KeyText.clear();
}
