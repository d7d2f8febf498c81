// The press rule, seen on the screen of a game played from the all-dark board.
#include <gtest/gtest.h>

#include <ostream>

#include <set>

#include "support/game_run.h"

namespace {

// "3" then Escape: the editor hands an all-dark board straight to play.
const std::vector<std::string> darkPlay = {"3", "Esc"};

std::vector<int> litCells(const std::set<int>& numbers) {
    std::vector<int> cells(25, 0);
    for (int n : numbers) {
        cells[static_cast<std::size_t>(n - 1)] = 1;
    }
    return cells;
}

struct PressCase {
    const char* name;
    int column, row;
    std::set<int> flipped;  // cell numbers, 1 to 25
};

// Test names and failures show the case, not its bytes.
void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class PressRuleTest : public testing::TestWithParam<PressCase> {};

TEST_P(PressRuleTest, FlipsTheCellAndItsNeighboursInsideTheGrid) {
    const PressCase& c = GetParam();
    GameRun run = runGame(darkPlay + moveTo(c.column, c.row) + std::vector<std::string>{"Enter"});
    EXPECT_EQ(boardPixelsDiff(run, litCells(c.flipped), c.column, c.row), "");
    EXPECT_EQ(run.textAt(1, 40, 11), "Moves:  1  ");
}

INSTANTIATE_TEST_SUITE_P(Cells, PressRuleTest,
                         testing::Values(PressCase{"corner1", 0, 0, {1, 2, 6}},
                                         PressCase{"corner25", 4, 4, {20, 24, 25}},
                                         PressCase{"border3", 2, 0, {2, 3, 4, 8}},
                                         PressCase{"border15", 4, 2, {10, 14, 15, 20}},
                                         PressCase{"inner13", 2, 2, {8, 12, 13, 14, 18}},
                                         // cells 5 and 6 are neighbours in number only
                                         PressCase{"cell5", 4, 0, {4, 5, 10}},
                                         PressCase{"cell6", 0, 1, {1, 6, 7, 11}}),
                         [](const testing::TestParamInfo<PressCase>& info) {
                             return info.param.name;
                         });

TEST(PressRule, PressingTwiceGivesTheBoardBackAndCountsTwo) {
    GameRun run = runGame(std::vector<std::string>{"1", "Enter"} + moveTo(1, 2) +
                          std::vector<std::string>{"Enter", "Enter"});
    // puzzle 1 as stored
    EXPECT_EQ(boardOnScreen(run), (std::vector<int>{1, 0, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1,
                                                    1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 0}));
    EXPECT_EQ(run.textAt(1, 40, 11), "Moves:  2  ");
}

TEST(PressRule, AllDarkBoardEndsNothing) {
    // Light the corner, then put it out again: the board is dark and play goes on.
    GameRun run = runGame(darkPlay + std::vector<std::string>{"Enter", "Enter", "Right", "Enter"});
    EXPECT_TRUE(run.outcome.keysRanOut);
    EXPECT_EQ(boardPixelsDiff(run, litCells({1, 2, 3, 7}), 1, 0), "");
    EXPECT_EQ(run.textAt(1, 40, 11), "Moves:  3  ");
}

}  // namespace
