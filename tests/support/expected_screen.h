// Builds the text grid and colour grid a screen should show, for whole-screen comparisons.
#pragma once

#include <string>
#include <vector>

struct Placed {
    int row;     // from 1
    int column;  // from 1
    std::string text;
    char color;  // hex digit of the text colour
};

struct ExpectedScreen {
    std::string text;
    std::string colors;
};

// Texts at their places on an otherwise blank screen; with `board`, the cells of the board
// (text rows 1 to 4, columns 1 to 7) hold pixels but no text.
ExpectedScreen expectedScreen(const std::vector<Placed>& texts, bool board);
