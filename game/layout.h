// Where the screens put what they show, and the board's geometry: the screens draw from this
// table and the point translator reads it, so that a click always finds what the screen shows.
#pragma once

#include <string_view>

// A text and where it stands: text row and column, from 1.
struct ScreenText {
    float Row;
    float Column;
    std::string_view Text;
};

inline constexpr ScreenText TitleLine{8, 20, "Quorbel - By Korvane"};
inline constexpr ScreenText AddressLine{9, 22, "quorbel.example.org"};
inline constexpr ScreenText MenuLines[] = {
    {12, 20, "1) Normal Mode"}, {13, 20, "2) Random Mode"}, {14, 20, "3) Cutsom Mode"}};
// Code page 437's 17 and 16 are the triangles ◄ and ►.
inline constexpr ScreenText SelectionHint{18, 20, "Press \x11 and \x10 to select"};
inline constexpr ScreenText PuzzleLabel{1, 30, "Puzzle"};
inline constexpr ScreenText EditorHint{10, 30, "Press escape to play"};
inline constexpr ScreenText MovesLabel{1, 40, "Moves: "};
inline constexpr ScreenText PlayHint{10, 1, "Press escape to restart"};

// The board: 5 × 5 cells of 10 pixels from the screen's top-left corner, each outline shared
// with the next cell's; the last outline lies at BoardPixels.
inline constexpr float CellPixels = 10;
inline constexpr float BoardCells = 5;
inline constexpr float BoardPixels = CellPixels * BoardCells;
