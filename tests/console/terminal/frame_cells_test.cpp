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
    if (cell.character == UpperHalfBlock) {
        return y % 2 == 0 ? cell.fg : cell.bg;
    }
    if (cell.character == LowerHalfBlock) {
        return y % 2 == 0 ? cell.bg : cell.fg;
    }
    return -1;
}

// Sub-pixel k of a compacted 5 × 5 board of 10-pixel cells: a line, then two for the inside.
int boardPixel(int k) {
    return 10 * (k / 3) + (k % 3 == 0 ? 0 : 5);
}

TEST(TerminalFrameCells, ShowsTheBoardSquareWithEveryLineAndInside) {
    // Puzzle 1 in play, a press made and the cursor moved: lit, dark, outline and frame.
    GameRun run = runGame({"1", "Enter", "Right", "Enter", "Down"});
    CellGrid grid = frameToCells(currentFrame()).cells;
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
    CellGrid grid = frameToCells(currentFrame()).cells;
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

// Screens whose boards hold every kind of neighbour: lit over dark, dark over lit, the frame on
// either, in play, in the editor and on the selection screen.
const std::vector<std::vector<std::string>> BoardScreens = {
    {"1", "Enter", "Right", "Enter", "Down"},
    {"1", "Right", "Right", "Right", "Enter", "Down", "Down", "Enter"},
    {"3", "Right", "Enter", "Down", "Down", "Enter", "Left", "Enter"},
    {"1", "Right", "Right"},
};

// A font may leave a sliver at the top of "▀" (showing its background) or at the bottom of "▄"
// (showing its foreground). Where that sliver lies inside an area of one colour, the area shows
// a seam. Each half-block cell must be drawn so that it leaves none, unless either glyph would
// (where a line changes colour at the middle of a cell); the insides of the board never have
// one.
TEST(TerminalFrameCells, DrawsHalvesSoThatNoAvoidableSeamCutsAnArea) {
    for (const std::vector<std::string>& keys : BoardScreens) {
        GameRun run = runGame(keys);
        CellGrid grid = frameToCells(currentFrame()).cells;
        int lower = 0;
        for (int row = 0; row < 8; ++row) {
            for (int x = 0; x < 16; ++x) {
                const TermCell& cell = cellAt(grid, row, x);
                if (cell.character != UpperHalfBlock && cell.character != LowerHalfBlock) {
                    continue;
                }
                int top = subPixel(grid, x, 2 * row), bottom = subPixel(grid, x, 2 * row + 1);
                int above = row > 0 ? subPixel(grid, x, 2 * row - 1) : 0;
                int below = row < 7 ? subPixel(grid, x, 2 * row + 2) : 0;
                bool upperSeam = above == top;     // "▀": a sliver of `bottom` after `top`
                bool lowerSeam = below == bottom;  // "▄": a sliver of `top` before `bottom`
                bool upper = cell.character == UpperHalfBlock;
                lower += !upper;
                EXPECT_TRUE(upper ? !upperSeam || lowerSeam : !lowerSeam || upperSeam)
                    << "cell " << row << "," << x << " after " << testing::PrintToString(keys);
                if (x % 3 != 0) {
                    EXPECT_FALSE(upper ? upperSeam : lowerSeam) << "inside " << row << "," << x;
                }
            }
        }
        EXPECT_GT(lower, 0);            // the insides of board rows 1, 3 and 5 need them
        for (int y = 0; y < 16; ++y) {  // the picture the halves make stays the same
            for (int x = 0; x < 16; ++x) {
                ASSERT_EQ(subPixel(grid, x, y), run.pixel(boardPixel(x), boardPixel(y)))
                    << "sub-pixel " << x << "," << y;
            }
        }
    }
}

// A click on a cell points at a pixel of what the cell shows: in the board, the inside of the
// board cell it shows (never the line beside it), the text cell it shows, or, on a blank cell,
// that cell's own place on the screen.
TEST(TerminalFrameCells, EachCellPointsAtAPixelOfWhatItShows) {
    runGame({"1", "Enter", "Right", "Enter", "Down"});
    Frame frame = currentFrame();
    CellPicture picture = frameToCells(frame);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            for (int column : {3 * c + 1, 3 * c + 2}) {
                // The cells showing this board cell's inside: 2 × 2 sub-pixels from 3r + 1.
                for (int row : {(3 * r + 1) / 2, (3 * r + 2) / 2}) {
                    ScreenPoint point = picture.points[static_cast<std::size_t>(row * 80 + column)];
                    EXPECT_EQ(point.x / 10, c) << row << "," << column;
                    EXPECT_EQ(point.y / 10, r) << row << "," << column;
                    EXPECT_NE(point.x % 10, 0);
                    EXPECT_NE(point.y % 10, 0);
                }
            }
        }
    }
    EXPECT_EQ(picture.points[9 * 80 + 3], (ScreenPoint{3 * 8 + 4, 9 * 16 + 8}));  // "Press escape"
    EXPECT_EQ(picture.points[20 * 80 + 70], (ScreenPoint{70 * 8 + 4, 20 * 16 + 8}));  // blank
    // What the game shows reaches the hint's row and the move count's last column.
    EXPECT_EQ(picture.usedRows, 10);
    EXPECT_EQ(picture.usedColumns, 48);
}

// Without colour the board is told by shapes: a lit inside full, a dark one blank, the lines a
// light shade, the frame a medium one (its top and bottom solid halves); text is its
// characters; no cell carries a colour.
TEST(TerminalFrameCells, MonochromeTellsLitDarkLineAndFrameByShape) {
    GameRun run = runGame({"1", "Enter", "Right", "Enter", "Down"});
    CellPicture picture = frameToCells(currentFrame(), true);
    for (const TermCell& cell : picture.cells) {
        EXPECT_EQ(cell.fg, AnyColor);
        EXPECT_EQ(cell.bg, 0);
    }
    std::vector<int> board = boardOnScreen(run);
    for (int r : {1, 3}) {  // board rows 2 and 4 lie in one terminal row each: 3r / 2 + 1
        for (int c = 0; c < 5; ++c) {
            char32_t inside = cellAt(picture.cells, 3 * r / 2 + 1, 3 * c + 1).character;
            EXPECT_EQ(inside, board[static_cast<std::size_t>(5 * r + c)] ? FullBlock : U' ')
                << r << "," << c;
        }
    }
    // The frame is on board cell (1, 1) after Right and Down: its sides in columns 3 and 6.
    EXPECT_EQ(cellAt(picture.cells, 2, 3).character, U'\u2592');
    EXPECT_EQ(cellAt(picture.cells, 2, 6).character, U'\u2592');
    EXPECT_EQ(cellAt(picture.cells, 2, 0).character, U'\u2591');
    EXPECT_EQ(cellAt(picture.cells, 2, 9).character, U'\u2591');
    // Its top and bottom share terminal rows 1 and 3 with the insides above and below it: a
    // solid half beside a dark inside, a full block beside a lit one.
    for (int column : {4, 5}) {
        EXPECT_EQ(cellAt(picture.cells, 1, column).character,
                  board[1] ? FullBlock : LowerHalfBlock);
        EXPECT_EQ(cellAt(picture.cells, 3, column).character,
                  board[11] ? FullBlock : UpperHalfBlock);
    }
    EXPECT_EQ(cellAt(picture.cells, 9, 0).character, U'P');
    EXPECT_EQ(picture.points, frameToCells(currentFrame()).points);  // clicks map the same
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
            if (cell.character == UpperHalfBlock || cell.character == LowerHalfBlock ||
                (cell.character == U' ' && cell.bg != 0)) {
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
        CellGrid grid = frameToCells(screen.frame()).cells;
        EXPECT_EQ(pictureExtent(grid), c.extent) << "text at column " << c.textColumn;
        EXPECT_EQ(cellAt(grid, 0, c.textColumn), (TermCell{U'A', 14, 0}));
    }
}

}  // namespace
}  // namespace console::terminal
