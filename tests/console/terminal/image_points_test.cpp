#include "console/terminal/image_points.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/screen_state.h"
#include "support/game_run.h"

namespace console::terminal {
namespace {

struct CellSize {
    int width, height;
};
// xterm as a VT340 in DejaVu Sans Mono 13, mlterm, kitty, the VGA's own, a small font.
constexpr CellSize Cells[] = {{11, 22}, {10, 19}, {9, 18}, {10, 20}, {8, 16}, {7, 14}};

int boardCellOf(int pixel) {  // as the game takes a point: a shared outline goes right or down
    return pixel / 10 < 4 ? pixel / 10 : 4;
}

// A click on a character cell over the board presses the board cell the character cell covers
// most, whatever the terminal's cell size (where two cover it alike, one of them).
TEST(TerminalImagePoints, ACharacterCellPointsAtTheBoardCellItCoversMost) {
    runGame({"1", "Enter", "Right", "Enter", "Down"});
    Frame frame = currentFrame();
    std::vector<std::uint8_t> pixels(frame.pixels.begin(), frame.pixels.end());
    TextCells text = textCellsOf(frame);
    for (CellSize cell : Cells) {
        for (int top = 0; top <= 50; top += cell.height) {
            for (int left = 0; left <= 50; left += cell.width) {
                Rect area{left, top, left + cell.width, top + cell.height};
                // How much of each board row's and column's inside it covers (the outlines
                // are shared).
                auto covered = [](int from, int to, int index) {
                    int start = 10 * index + 1, end = 10 * index + 10;
                    return std::max(0, std::min(to, end) - std::max(from, start));
                };
                int bestRow = 0, bestColumn = 0;
                for (int i = 0; i < 5; ++i) {
                    bestRow = covered(top, area.bottom, i) > covered(top, area.bottom, bestRow)
                                  ? i
                                  : bestRow;
                    bestColumn =
                        covered(left, area.right, i) > covered(left, area.right, bestColumn)
                            ? i
                            : bestColumn;
                }
                ScreenPoint point = coveredMost(pixels, text, area);
                ASSERT_FALSE(point.none());
                EXPECT_TRUE(point.x >= area.left && point.x < area.right && point.y >= area.top &&
                            point.y < area.bottom);
                if (area.bottom > 51 && covered(top, area.bottom, bestRow) < cell.height / 2) {
                    continue;  // mostly below the board: the black there wins
                }
                if (area.right > 51 && covered(left, area.right, bestColumn) < cell.width / 2) {
                    continue;
                }
                EXPECT_EQ(covered(top, area.bottom, boardCellOf(point.y)),
                          covered(top, area.bottom, bestRow))
                    << cell.width << "x" << cell.height << " at " << left << "," << top;
                EXPECT_EQ(covered(left, area.right, boardCellOf(point.x)),
                          covered(left, area.right, bestColumn))
                    << cell.width << "x" << cell.height << " at " << left << "," << top;
            }
        }
    }
}

// Over text a character cell points into the text row it covers most, so a click on a menu
// line takes that line; a cell off the screen's pixels points nowhere.
TEST(TerminalImagePoints, TextGoesByTheRowCoveredMost) {
    runGame({});
    Frame frame = currentFrame();
    std::vector<std::uint8_t> pixels(frame.pixels.begin(), frame.pixels.end());
    TextCells text = textCellsOf(frame);
    for (CellSize cell : Cells) {
        // Every character cell across the menu lines (text rows 12 to 14, columns 20 to 33).
        for (int top = 11 * CellHeight - cell.height + 1; top < 14 * CellHeight; ++top) {
            Rect area{20 * CellWidth, top, 20 * CellWidth + cell.width, top + cell.height};
            ScreenPoint point = coveredMost(pixels, text, area);
            int most = 0, row = -1;
            for (int r = top / CellHeight; r <= (area.bottom - 1) / CellHeight; ++r) {
                if (!text[static_cast<std::size_t>(r * TextColumns + 20)]) {
                    continue;
                }
                int share = std::min(area.bottom, (r + 1) * CellHeight) -
                            std::max(area.top, r * CellHeight);
                if (share > most) {
                    most = share;
                    row = r;
                }
            }
            if (row < 0 || 2 * most < cell.height) {
                continue;  // mostly between lines
            }
            int got = point.y / CellHeight;
            int gotShare = std::min(area.bottom, (got + 1) * CellHeight) -
                           std::max(area.top, got * CellHeight);
            EXPECT_EQ(gotShare, most) << cell.width << "x" << cell.height << " at " << top;
        }
    }
    EXPECT_TRUE(coveredMost(pixels, text, Rect{}).none());
}

}  // namespace
}  // namespace console::terminal
