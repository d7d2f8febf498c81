// Puzzle selection, the random board and the editor, each up to and into play.
#include <gtest/gtest.h>

#include <numeric>

#include "console/random.h"
#include "support/expected_screen.h"
#include "support/game_run.h"

namespace {

using Keys = std::vector<std::string>;

// Puzzle n is at index n - 1, with its cells row by row, five to a row.
const std::vector<std::vector<int>> puzzles = {
    {1, 0, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 0},
    {0, 1, 0, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0},
    {1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0, 0},
    {0, 1, 1, 1, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0},
};

// The two arrow codes are one byte each, so expectedScreen gives each of them one column.
ExpectedScreen selectionScreen(int number) {
    return expectedScreen({{1, 30, "Puzzle " + std::to_string(number) + " ", '2'},
                           {18, 20, "Press \x11 and \x10 to select", '2'}},
                          true);
}

// Must run after the grid is laid out. A triangle takes three bytes in UTF-8 and would fill three
// columns if it were placed as text. The bytes of the shaded board cells are all 0x80 or above, so
// they pass through unchanged.
std::string cp437Arrows(std::string text) {
    // The text grid shows codes 17 and 16 as their triangles.
    std::string out;
    for (char c : text) {
        out += c == '\x11' ? "\u25C4" : c == '\x10' ? "\u25BA" : std::string(1, c);
    }
    return out;
}

TEST(Selection, PagesThroughEachPuzzleExactlyWithoutWrapping) {
    Keys keys = {"1"};
    // Right to 5 and past it, then back to 1 and past it: each screen as its puzzle.
    std::vector<int> shown = {1};
    // With the first entry this gives 1, 2, 3, 4, 5, 5, and the next loop adds 4, 3, 2, 1, 1. The
    // repeated 5 and 1 are the presses past either end.
    for (int i = 0; i < 5; ++i)
        shown.push_back(std::min(5, 2 + i));
    for (int i = 0; i < 5; ++i)
        shown.push_back(std::max(1, 4 - i));
    for (std::size_t step = 0; step < shown.size(); ++step) {
        // Every step plays again from the title with one key more, so each screen is checked as
        // the last one of its own run.
        GameRun run = runGame(keys);
        int n = shown[step];
        ExpectedScreen want = selectionScreen(n);
        EXPECT_EQ(run.text, cp437Arrows(want.text)) << "step " << step;
        EXPECT_EQ(run.colors, want.colors);
        EXPECT_EQ(boardPixelsDiff(run, puzzles[static_cast<std::size_t>(n - 1)]), "")
            << "step " << step;
        // The key for the next step: five Rights, then Lefts. The one added after the last step is
        // not played.
        keys.push_back(step < 5 ? "Right" : "Left");
    }
}

TEST(Selection, OtherKeysOnlyRedrawTheSamePuzzle) {
    // Starting from puzzle 2 leaves room on both sides, so a key that paged either way would
    // change the picture.
    GameRun before = runGame({"1", "Right"});
    GameRun after = runGame({"1", "Right", "Esc", "q", "Q", "Up", "Down", "x", "ext:0x47"});
    EXPECT_TRUE(after.outcome.keysRanOut);
    EXPECT_EQ(after.pixels, before.pixels);
}

TEST(Selection, EnterPlaysThePuzzleShown) {
    for (int n = 1; n <= 5; ++n) {
        GameRun run = runGame(Keys{"1"} + repeat("Right", n - 1));
        run = runGame(Keys{"1"} + repeat("Right", n - 1) + Keys{"Enter"});
        EXPECT_EQ(boardPixelsDiff(run, puzzles[static_cast<std::size_t>(n - 1)], 0, 0), "");
        EXPECT_EQ(run.textAt(1, 40, 10), "Moves:  0 ");
        // These five columns held the word "Press" of the selection hint.
        EXPECT_EQ(run.textAt(18, 20, 5), "     ");  // the screen was cleared
    }
}

// The sum is the number of lit cells as long as each cell reads as 0 or 1; a cell of another
// colour counts as -1.
int litCount(const GameRun& run) {
    std::vector<int> cells = boardOnScreen(run);
    return std::accumulate(cells.begin(), cells.end(), 0);
}

TEST(RandomBoard, FirstRandomNumberSetsTheCount) {
    struct Case {
        float first;
        int cells;
    };
    // The counts follow the whole part of ten times the draw, plus one: 0.34 gives 3 + 1 = 4, and
    // 0.9999999 still gives 10.
    for (Case c :
         {Case{0.0f, 1}, Case{0.34f, 4}, Case{0.95f, 10}, Case{0.9999999f, 10}, Case{0.5f, 6}}) {
        // Later draws hit the same cell again and again before moving on: repeats cost draws,
        // not passes.
        std::vector<float> draws = {c.first};
        for (int i = 0; i < 10; ++i) {
            // A draw of i / 25 lands on cell i + 1. Each cell comes up twice, followed by cell 1
            // again, so new cells are lit in the order 1, 2, 3 and so on.
            draws.push_back(static_cast<float>(i) / 25);
            draws.push_back(static_cast<float>(i) / 25);
            draws.push_back(0.0f);
        }
        // Set before the run, because startFreshRun leaves scripted random numbers in place. For
        // the same reason the list is emptied afterwards.
        console::scriptRandom(draws);
        GameRun run = runGame({"2"});
        console::scriptRandom({});
        EXPECT_EQ(litCount(run), c.cells) << c.first;
        std::vector<int> cells = boardOnScreen(run);
        // The count was checked above, so if the first cells are all lit, no other cell can be.
        for (int k = 0; k < c.cells; ++k) {
            EXPECT_EQ(cells[static_cast<std::size_t>(k)], 1) << c.first << " cell " << k + 1;
        }
    }
}

TEST(RandomBoard, SameClockSameBoardAndEscapeBringsItBack) {
    // The clock counts hundredths of a second from midnight, so 8639999 is the last value of a
    // day: 24 * 60 * 60 * 100 - 1.
    for (long clock : {0L, 1L, 4523317L, 8639999L}) {
        GameRun first = runGame({"2"}, clock);
        GameRun again = runGame({"2", "Down", "Enter", "Right", "Enter", "Esc"}, clock);
        EXPECT_EQ(again.pixels, first.pixels) << clock;
        int lit = litCount(first);
        EXPECT_GE(lit, 1);
        EXPECT_LE(lit, 10);
        // boardOnScreen looks at one pixel per cell. Feeding its answer back checks all the
        // others: full cells, outlines and the frame at the top left.
        EXPECT_EQ(boardPixelsDiff(first, boardOnScreen(first), 0, 0), "");
        EXPECT_EQ(first.textAt(1, 40, 10), "Moves:  0 ");
        EXPECT_EQ(first.textAt(12, 20, 14), std::string(14, ' '));  // the title is gone
    }
}

TEST(Editor, FirstScreenHasNoFrame) {
    GameRun run = runGame({"3"});
    ExpectedScreen want = expectedScreen({{10, 30, "Press escape to play", '2'}}, true);
    EXPECT_EQ(run.text, want.text);
    EXPECT_EQ(run.colors, want.colors);
    EXPECT_EQ(boardPixelsDiff(run, std::vector<int>(25, 0)), "");
}

TEST(Editor, AnyKeyDrawsTheFrameAndEnterFlipsOneCell) {
    std::vector<int> dark(25, 0);
    EXPECT_EQ(boardPixelsDiff(runGame({"3", "q"}), dark, 0, 0), "");  // Q does not end here
    EXPECT_EQ(boardPixelsDiff(runGame({"3", "Up", "Left"}), dark, 0, 0), "");
    std::vector<int> one = dark;
    one[7] = 1;  // cell 8: column 2, row 1
    // In play the same press would also flip cells 3, 7, 9 and 13; in the editor cell 8 has to be
    // the only change.
    EXPECT_EQ(boardPixelsDiff(runGame({"3", "Right", "Right", "Down", "Enter"}), one, 2, 1), "");
    EXPECT_EQ(
        boardPixelsDiff(runGame({"3", "Right", "Right", "Down", "Enter", "Enter"}), dark, 2, 1),
        "");
    EXPECT_EQ(
        boardPixelsDiff(runGame(Keys{"3"} + repeat("Down", 8) + repeat("Right", 8)), dark, 4, 4),
        "");
}

TEST(Editor, EscapePlaysTheDrawnBoardFromTheTopLeftWithNoMoves) {
    // Two Rights and a Down lead to column 2, row 1, which is index 1 * 5 + 2 = 7. Two more Downs
    // and a Right lead to column 3, row 3, index 18.
    Keys draw = {"3", "Right", "Right", "Down", "Enter", "Down", "Down", "Right", "Enter", "Esc"};
    std::vector<int> drawn(25, 0);
    drawn[7] = 1;
    drawn[18] = 1;  // cell 19: column 3, row 3
    GameRun run = runGame(draw);
    EXPECT_EQ(boardPixelsDiff(run, drawn, 0, 0), "");
    EXPECT_EQ(run.textAt(1, 40, 10), "Moves:  0 ");
    // The editor's hint was 20 characters long from column 30. The play hint ends at column 23, so
    // it cannot cover the old one and the screen must have been cleared.
    EXPECT_EQ(run.textAt(10, 30, 20), std::string(20, ' '));
    EXPECT_EQ(run.textAt(10, 1, 23), "Press escape to restart");
    GameRun restarted = runGame(draw + Keys{"Enter", "Down", "Enter", "Esc"});
    EXPECT_EQ(restarted.pixels, run.pixels);
}

TEST(Editor, EscapeAtOncePlaysTheDarkBoard) {
    GameRun run = runGame({"3", "Esc"});
    EXPECT_EQ(boardPixelsDiff(run, std::vector<int>(25, 0), 0, 0), "");
    EXPECT_TRUE(run.outcome.keysRanOut);
}

}  // namespace
