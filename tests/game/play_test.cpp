// The play loop, seen on the screen.
#include <gtest/gtest.h>

#include "support/expected_screen.h"
#include "support/game_run.h"

namespace {

using Keys = std::vector<std::string>;

// The 25 cells run row by row, five to a row, so the index is row * 5 + column and 1 means lit:
// index 7 is column 2, row 1.
const std::vector<int> puzzle1 = {1, 0, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1,
                                  1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 0};
const std::vector<int> puzzle3 = {1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 1,
                                  1, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1};

// Compares the text and colour grids whole, so a stray character anywhere fails, then checks the
// board pixel by pixel.
TEST(Play, FirstScreenShowsCountHintBoardAndFrame) {
    GameRun run = runGame({"1", "Enter"});
    ExpectedScreen want =
        expectedScreen({{1, 40, "Moves:  0 ", '2'}, {10, 1, "Press escape to restart", '2'}}, true);
    EXPECT_EQ(run.text, want.text);
    EXPECT_EQ(run.colors, want.colors);
    EXPECT_EQ(boardPixelsDiff(run, puzzle1, 0, 0), "");
}

TEST(Play, ArrowsMoveTheFrameAndStopAtTheBorders) {
    struct Case {
        Keys keys;
        int column, row;
    };
    // Six Downs and one Up must end on row 3: the frame stops at row 4 and goes back one. If
    // presses beyond the border were stored, the Up would lead from 6 to 5.
    for (const Case& c : {Case{{"Left", "Up"}, 0, 0}, Case{repeat("Right", 7), 4, 0},
                          Case{repeat("Down", 9) + repeat("Right", 9), 4, 4},
                          Case{Keys{"Right", "Right", "Down", "Left"}, 1, 1},
                          Case{repeat("Down", 6) + Keys{"Up"}, 0, 3}}) {
        GameRun run = runGame(Keys{"1", "Enter"} + c.keys);
        EXPECT_EQ(boardPixelsDiff(run, puzzle1, c.column, c.row), "") << c.column << "," << c.row;
        EXPECT_EQ(run.textAt(1, 40, 10), "Moves:  0 ");
    }
}

TEST(Play, KeysWithoutAnActionOnlyRedraw) {
    GameRun before = runGame({"1", "Enter", "Right"});
    // "1" and "3" are choices on the title screen but mean nothing here. The frame stands one cell
    // to the right beforehand, so a key that sent it back to the top left would show.
    GameRun after = runGame({"1", "Enter", "Right", "x", "0x03", "ext:0x3B", "1", "3", "0x00"});
    EXPECT_TRUE(after.outcome.keysRanOut);
    EXPECT_EQ(after.pixels, before.pixels);
    EXPECT_EQ(after.text, before.text);
}

TEST(Play, QuitsOnQOrQFromAnywhereWithStatusZero) {
    for (const Keys& keys :
         {Keys{"1", "Enter", "q"}, Keys{"1", "Enter", "Q"}, Keys{"2", "Down", "Enter", "Q"},
          Keys{"3", "Esc", "Enter", "q"}, Keys{"1", "Enter", "Esc", "Esc", "q"}}) {
        GameRun run = runGame(keys + Keys{"Enter"});  // the Enter after Q is never read
        // True would mean that play was still waiting for a key when the script ended.
        EXPECT_FALSE(run.outcome.keysRanOut);
        EXPECT_EQ(run.outcome.status, 0);
        EXPECT_EQ(run.outcome.error, "");
    }
}

TEST(Play, EnterCountsEveryPressEvenOnADarkBoard) {
    // All twelve presses hit the same corner, so every second one leaves the board dark again, and
    // the count must still go on.
    GameRun run = runGame(Keys{"3", "Esc"} + repeat("Enter", 12));
    EXPECT_EQ(run.textAt(1, 40, 11), "Moves:  12 ");
}

TEST(Play, EscapeReloadsTheSelectedPuzzleWithCountZeroAndFrameTopLeft) {
    // Two Rights lead from puzzle 1 to puzzle 3, so a restart that fell back to the first puzzle
    // would fail.
    Keys play3 = {"1", "Right", "Right", "Enter"};
    GameRun run = runGame(play3 + Keys{"Down", "Enter", "Right", "Enter", "Esc"});
    EXPECT_EQ(boardPixelsDiff(run, puzzle3, 0, 0), "");
    EXPECT_EQ(run.textAt(1, 40, 10), "Moves:  0 ");
    GameRun twice = runGame(play3 + Keys{"Down", "Enter", "Esc", "Esc"});
    EXPECT_EQ(twice.pixels, run.pixels);
}

TEST(Play, RestartLeavesOldDigitsFromTheThirdOnwards) {
    struct Case {
        int presses;
        const char* row;  // the 12 columns from column 40 after the restart
    };
    for (Case c : {Case{9, "Moves:  0   "}, Case{10, "Moves:  0   "}, Case{99, "Moves:  0   "},
                   Case{123, "Moves:  0 3 "}, Case{1234, "Moves:  0 34"}}) {
        // The first digit stands in column 48 and a blank follows the number. After 123 presses
        // the restart writes 0 in column 48 and a blank in 49, and the 3 in column 50 stays.
        GameRun run = runGame(Keys{"1", "Enter"} + repeat("Enter", c.presses) + Keys{"Esc"});
        EXPECT_EQ(run.textAt(1, 40, 12), c.row) << c.presses;
    }
    // The leftover stays until a count at least as long is printed over it.
    GameRun shorter =
        runGame(Keys{"1", "Enter"} + repeat("Enter", 123) + Keys{"Esc"} + repeat("Enter", 9));
    EXPECT_EQ(shorter.textAt(1, 40, 12), "Moves:  9 3 ");
    GameRun longer =
        runGame(Keys{"1", "Enter"} + repeat("Enter", 123) + Keys{"Esc"} + repeat("Enter", 10));
    // The blank after 10 falls on column 50 and wipes the old 3, which the shorter 9 could not
    // reach.
    EXPECT_EQ(longer.textAt(1, 40, 12), "Moves:  10  ");
}

TEST(Play, ThousandsOfRestartsDoNotNest) {
    Keys keys = {"1", "Enter"};
    // Each pair changes the board and restarts it. If a restart called play from inside play, the
    // stack would grow by one level per pair.
    for (int i = 0; i < 5000; ++i) {
        keys.push_back("Enter");
        keys.push_back("Esc");
    }
    GameRun run = runGame(keys);
    EXPECT_TRUE(run.outcome.keysRanOut);
    EXPECT_EQ(boardPixelsDiff(run, puzzle1, 0, 0), "");
}

}  // namespace
