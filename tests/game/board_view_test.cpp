// The board as the game describes it to the presenters that read the screen aloud: always what
// the board's pixels show, lit cells, the frame and whether the last key pressed the frame's cell.
#include "game/board_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/board_view.h"
#include "support/game_run.h"

namespace {

using Keys = std::vector<std::string>;

std::vector<int> cellsOf(const console::BoardView& view) {
    std::vector<int> cells;
    for (int row = 0; row < view.rows; ++row) {
        for (int column = 0; column < view.columns; ++column) {
            cells.push_back(view.isLit(row, column) ? 1 : 0);
        }
    }
    return cells;
}

TEST(BoardView, TellsWhatTheBoardOnTheScreenShows) {
    struct Case {
        Keys keys;
        bool board;
        bool framed;
        bool pressed;
    };
    const long clock = 372304;  // 01:02:03.04, for the random board
    for (const Case& c : {
             Case{{}, false, false, false},
             Case{{"1"}, true, false, false},
             Case{{"1", "Right", "Right", "Enter"}, true, true, true},
             Case{{"1", "Enter", "Down", "Right", "Enter"}, true, true, true},
             Case{{"1", "Enter", "Enter", "Left"}, true, true, false},
             Case{{"1", "Enter", "Down", "Enter", "Esc"}, true, true, false},
             Case{{"1", "Enter", "click:35,25"}, true, true, true},
             Case{{"3", "Right", "Down", "Enter"}, true, true, true},
             Case{{"3", "Right", "Enter", "Esc", "Down"}, true, true, false},
             Case{{"2", "Right", "Enter"}, true, true, true},
         }) {
        std::string keys;
        for (const std::string& key : c.keys) {
            keys += key + " ";
        }
        GameRun run = runGame(c.keys, clock);
        console::BoardView view = console::shownBoard();
        ASSERT_EQ(view.shown(), c.board) << keys;
        EXPECT_EQ(view.framed(), c.framed) << keys;
        EXPECT_EQ(view.pressed, c.pressed) << keys;
        if (!c.board) {
            continue;
        }
        EXPECT_EQ(view.area, (console::Rect{0, 0, 51, 51})) << keys;
        EXPECT_EQ(boardPixelsDiff(run, cellsOf(view), view.frameColumn, view.frameRow), "") << keys;
    }
}

// The editor draws its frame only after the first key; Enter acts on the top-left cell before.
TEST(BoardView, NamesTheEditorsFrameBeforeItIsDrawn) {
    GameRun run = runGame({"3"});
    console::BoardView view = console::shownBoard();
    EXPECT_EQ(boardPixelsDiff(run, cellsOf(view)), "");
    EXPECT_EQ(view.frameRow, 0);
    EXPECT_EQ(view.frameColumn, 0);
    runGame({"3", "Enter"});
    EXPECT_TRUE(console::shownBoard().isLit(0, 0));
}

}  // namespace
