// Runs the whole game in process from a key script, as the replay tool does.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/presenter.h"
#include "console/run.h"

struct GameRun {
    console::RunOutcome outcome;
    std::string text;    // the text grid, as quorbel-replay --text prints it
    std::string colors;  // as quorbel-replay --colors prints it
    std::vector<std::uint8_t> pixels;

    std::uint8_t pixel(int x, int y) const {
        return pixels[static_cast<std::size_t>(y * console::ScreenWidth + x)];
    }
    // Row r (from 1) of the text grid.
    std::string textRow(int r) const;
    std::string colorRow(int r) const;
    // `length` characters of text row r from column c (both from 1), as UTF-8.
    std::string textAt(int r, int c, int length) const;
};

// Key tokens as quorbel-replay takes them ("Up", "Enter", "q", "0x03", "ext:0x3B", "click:5,5").
GameRun runGame(const std::vector<std::string>& keys, std::optional<long> clockHundredths = {});

// The 25 cell insides of the board on the screen: 1 for light cyan, 0 for black, -1 other.
std::vector<int> boardOnScreen(const GameRun& run);

// Keys repeated.
std::vector<std::string> repeat(const std::string& key, int times);
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b);

// Empty when the board area (0,0)-(50,50) shows exactly `cells` (25 values, 1 lit) with red
// outlines and, if frameColumn >= 0, the green frame on that cell; otherwise what differs.
std::string boardPixelsDiff(const GameRun& run, const std::vector<int>& cells, int frameColumn = -1,
                            int frameRow = -1);

// Keys that move a frame from the top-left cell to (column, row).
std::vector<std::string> moveTo(int column, int row);
