#include "console/terminal/frame_cells.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "console/font.h"
#include "console/screen_state.h"
#include "support/game_run.h"

namespace console::terminal {
namespace {

// The colour of sub-pixel (x, y) of the half-block picture: two per cell, top and bottom.
int subPixel(const CellGrid& grid, int x, int y) {
    const TermCell& cell = cellAt(grid, y / 2, x);
    if (cell.character == U' ') {
        return cell.bg;
    }
    if (cell.character != UpperHalfBlock) {
        return -1;
    }
    return y % 2 == 0 ? cell.fg : cell.bg;
}

// Sub-pixel k of a compacted 5 × 5 board of 10-pixel cells: a line, then two for the inside.
int boardPixel(int k) {
    return 10 * (k / 3) + (k % 3 == 0 ? 0 : 5);
}

TEST(TerminalFrameCells, ShowsTheBoardSquareWithEveryLineAndInside) {
    // Puzzle 1 in play, a press made and the cursor moved: lit, dark, outline and frame.
    GameRun run = runGame({"1", "Enter", "Right", "Enter", "Down"});
    CellGrid grid = frameToCells(currentFrame());
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(subPixel(grid, x, y), run.pixel(boardPixel(x), boardPixel(y)))
                << "sub-pixel " << x << "," << y;
        }
    }
    for (int row = 0; row < 8; ++row) {  // nothing drawn right of the picture
        EXPECT_EQ(cellAt(grid, row, 16), (TermCell{U' ', AnyColor, 0})) << row;
    }
}

TEST(TerminalFrameCells, ShowsPrintedTextAsItsCharactersInTheirColours) {
    runGame({"1", "Enter", "Enter"});
    CellGrid grid = frameToCells(currentFrame());
    const std::u32string moves = U"Moves:  1 ";
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const TermCell& cell = cellAt(grid, 0, 39 + static_cast<int>(i));
        EXPECT_EQ(cell.character, moves[i]) << i;
        EXPECT_EQ(cell.bg, 0);
        if (moves[i] != U' ') {
            EXPECT_EQ(cell.fg, 2);
        }
    }
    EXPECT_EQ(cellAt(grid, 9, 0).character, U'P');
}

// A synthetic screen: a board-like grid of 10-pixel squares at the top left and one printed
// character in colour 14.
struct Screen {
    std::array<std::uint8_t, ScreenWidth * ScreenHeight> pixels{};
    std::array<TextCell, TextColumns * TextRows> cells{};

    Screen() {
        for (int y = 0; y <= 50; ++y) {
            for (int x = 0; x <= 50; ++x) {
                pixels[static_cast<std::size_t>(y * ScreenWidth + x)] =
                    x % 10 == 0 || y % 10 == 0 ? 4 : 0;
            }
        }
    }
    void print(int row, int column, std::uint8_t character) {
        cells[static_cast<std::size_t>(row * TextColumns + column)] = {character, 14, true};
        for (int y = 0; y < CellHeight; ++y) {
            for (int x = 0; x < CellWidth; ++x) {
                bool lit = Font8x16[character][static_cast<std::size_t>(y)] & (0x80 >> x);
                pixels[static_cast<std::size_t>((row * CellHeight + y) * ScreenWidth +
                                                column * CellWidth + x)] = lit ? 14 : 0;
            }
        }
    }
    Frame frame() const { return Frame{pixels, cells, Rect{}, 1, Rect{}}; }
};

// The columns and rows of cells the picture covers, found from its non-blank cells.
std::pair<int, int> pictureExtent(const CellGrid& grid) {
    int columns = 0, rows = 0;
    for (int row = 0; row < TextRows; ++row) {
        for (int column = 0; column < 40; ++column) {
            const TermCell& cell = cellAt(grid, row, column);
            if (cell.character == UpperHalfBlock || (cell.character == U' ' && cell.bg != 0)) {
                columns = std::max(columns, column + 1);
                rows = std::max(rows, row + 1);
            }
        }
    }
    return {columns, rows};
}

TEST(TerminalFrameCells, FallsBackToSmallerFormsRatherThanCoverText) {
    struct Case {
        int textColumn;
        std::pair<int, int> extent;  // columns, rows of the picture
    };
    // Compacted: 16 × 8 cells; one sub-pixel per run: 11 × 6; plain: the grid's own 7 × 4.
    for (Case c : {Case{30, {16, 8}}, Case{12, {11, 6}}, Case{8, {7, 4}}}) {
        Screen screen;
        screen.print(0, c.textColumn, 'A');
        CellGrid grid = frameToCells(screen.frame());
        EXPECT_EQ(pictureExtent(grid), c.extent) << "text at column " << c.textColumn;
        EXPECT_EQ(cellAt(grid, 0, c.textColumn), (TermCell{U'A', 14, 0}));
    }
}

}  // namespace
}  // namespace console::terminal
