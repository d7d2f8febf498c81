// The data reader over small books, and the built-in book through loadPuzzle.
#include <gtest/gtest.h>

#include <ostream>

#include "console/run.h"
#include "game/puzzle_book.h"
#include "game/state.h"
#include "support/fresh_run.h"

namespace {

// `reads` and `expected` run in parallel, one letter to one value. When an error ends the reads,
// `expected` holds just the values before it: "outOfData" asks for three numbers and lists two.
struct ReadCase {
    const char* name;
    std::vector<std::string_view> book;
    std::string reads;                  // 'T' readText, 'N' readNumber, in order
    std::vector<std::string> expected;  // each read's value (numbers in number form)
    std::string error;                  // the fatal error ending the reads, if any
};

// Test names and failures show the case, not its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

// The entry point run by runProgram cannot capture: the case lives here.
const ReadCase* current = nullptr;
// Kept outside readAll so that the values read before a fatal error can still be compared after
// the run.
std::vector<std::string> values;

void readAll() {
    // The book has to be chosen here, inside the run, because startFreshRun selects the built-in
    // one beforehand.
    useBook(current->book);
    restoreData();
    for (char op : current->reads) {
        if (op == 'T') {
            console::Text text;
            readText(text);
            values.push_back(text);
        } else {
            // No case expects -99, so a read that left its argument untouched would show up.
            float number = -99;
            readNumber(number);
            // Numbers are stored in their text form so that one list can hold both kinds. The form
            // also tells them apart: 0 read as a number gives " 0", read as text "0".
            values.push_back(numberToText(number));
        }
    }
}

class DataReaderTest : public testing::TestWithParam<ReadCase> {};

TEST_P(DataReaderTest, GivesTheValuesOrTheFatalError) {
    current = &GetParam();
    // The list outlives each case, so values from the case before would otherwise stand in front.
    values.clear();
    startFreshRun();
    console::RunOutcome outcome = console::runProgram(readAll);
    // Put back before the checks, so that no later test reads from this case's book.
    useBuiltInBook();
    EXPECT_EQ(values, current->expected);
    if (current->error.empty()) {
        EXPECT_EQ(outcome.error, "");
    } else {
        // The 11 is the length of " in module ". The comparison stops there and leaves out the
        // module name that follows.
        EXPECT_EQ(outcome.error.substr(0, current->error.size() + 11),
                  current->error + " in module ");
        EXPECT_EQ(outcome.status, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Books, DataReaderTest,
    testing::Values(
        ReadCase{
            "quotedAndUnquoted", {" \"A, b \"", " 1,0,1"}, "TNTN", {"A, b ", " 1", "0", " 1"}, ""},
        ReadCase{"blanksAndTabsBeforeItems", {"  \t 7 ,\t 8"}, "NN", {" 7", " 8"}, ""},
        ReadCase{"trailingSpacesDroppedTabKept", {" ab  ,cd\t ,x"}, "TTT", {"ab", "cd\t", "x"}, ""},
        ReadCase{"quoteRunsToLineEnd", {" \"open text, still"}, "T", {"open text, still"}, ""},
        ReadCase{"emptyItemsAfterCommas", {" 1,,", " 2"}, "NNNN", {" 1", " 0", " 0", " 2"}, ""},
        ReadCase{
            "decimalForms", {" -2.5, .25, 1E+3, +4"}, "NNNN", {"-2.5", " .25", " 1000", " 4"}, ""},
        ReadCase{"missingComma", {" \"a\" \"b\""}, "T", {}, "Syntax error"},
        ReadCase{"textAfterQuotedItem", {" \"PUZZLE 1\"x", " 1"}, "T", {}, "Syntax error"},
        ReadCase{"wordReadAsNumber", {" 1, x1"}, "NN", {" 1"}, "Syntax error"},
        ReadCase{"quotedReadAsNumber", {" \"1\""}, "N", {}, "Syntax error"},
        ReadCase{"outOfData", {" 1,2"}, "NNN", {" 1", " 2"}, "Out of DATA"},
        ReadCase{"emptyBook", {}, "T", {}, "Out of DATA"}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// The first character is the place of the sign: a blank for positive numbers, a minus for negative
// ones.
TEST(NumberToText, IsTheNumberFormWithoutItsBlank) {
    EXPECT_EQ(numberToText(1), " 1");
    EXPECT_EQ(numberToText(5), " 5");
    EXPECT_EQ(numberToText(-3), "-3");
}

// The test looks a puzzle up by its position, order - 1, so the entries must stay in the order 1
// to 5.
struct PuzzleRows {
    float number;
    std::vector<int> cells;
};

TEST(LoadPuzzle, GivesEachStoredBoardAndTouchesNothingElse) {
    const std::vector<PuzzleRows> puzzles = {
        {1, {1, 0, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 0}},
        {2, {0, 1, 0, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0}},
        {3, {1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1}},
        {4, {1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0, 0}},
        {5, {0, 1, 1, 1, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0}},
    };
    startFreshRun();
    // Values other than the starting ones, so that a load which reset any of them would be
    // noticed.
    MoveCount = 7;
    GameMode = Custom;
    Cursor = {3, 2};
    StartBoard[4] = 1;
    // The order goes forwards, backwards and to the same puzzle twice, so a load may not depend on
    // where the last one stopped reading.
    for (float order : {1.0f, 5.0f, 1.0f, 3.0f, 3.0f, 2.0f, 4.0f}) {
        for (int k = 1; k <= 25; ++k) {
            // 0.5 is neither lit nor dark, so a cell the load skips fails for every puzzle. Board
            // counts its cells from 1, the expected list from 0.
            Board[k] = 0.5f;  // whatever was there before is overwritten
        }
        loadPuzzle(order);
        const PuzzleRows& want = puzzles[static_cast<std::size_t>(order - 1)];
        for (int k = 1; k <= 25; ++k) {
            ASSERT_EQ(Board[k], want.cells[static_cast<std::size_t>(k - 1)])
                << "puzzle " << order << " cell " << k;
        }
    }
    EXPECT_EQ(MoveCount, 7);
    EXPECT_EQ(GameMode, Custom);
    EXPECT_EQ(Cursor.Column, 3);
    EXPECT_EQ(Cursor.Row, 2);
    EXPECT_EQ(StartBoard[4], 1);
    // These are globals, so the values set above must not reach the next test.
    resetGameState();
}

TEST(LoadPuzzle, PuzzleFiveReadsTheBookToItsLastItem) {
    startFreshRun();
    loadPuzzle(5);
    EXPECT_EQ(Reader.Line, 30u);  // one more read would run out of data
}

}  // namespace
