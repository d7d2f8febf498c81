// The whole game handed a malformed puzzle book, in a child process: the data reader's fatal
// error stands on the screen, is repeated on standard error, and ends the process with status 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_texts.h"
#include "console/run.h"
#include "console/screen_report.h"
#include "console/screen_state.h"
#include "game/puzzle_book.h"
#include "game/screens.h"
#include "game/state.h"
#include "support/fresh_run.h"
#include "support/game_run.h"

namespace {

struct BookCase {
    const char* name;
    std::vector<std::string_view> book;
    std::vector<console::Text> keys;
    const char* message;
    int reportRow;  // the text row, from 1, that shows the report
};

// Exit codes of the child besides the run's own status.
constexpr int ReportNotOnScreen = 3;
constexpr int RunNotEndedByError = 4;

const std::string_view GoodPuzzle[] = {" \"PUZZLE 1\"", " 1,0,1,1,1", " 1,0,1,0,1",
                                       " 0,1,1,1,0",    " 1,0,1,1,0", " 1,0,1,0,0"};

std::vector<std::string_view> goodPuzzleThen(std::vector<std::string_view> more) {
    std::vector<std::string_view> book(std::begin(GoodPuzzle), std::end(GoodPuzzle));
    book.insert(book.end(), more.begin(), more.end());
    return book;
}

// Test names carry the case's name; gtest's byte dump of the struct says nothing.
void PrintTo(const BookCase& c, std::ostream* out) {
    *out << c.name;
}

// MESSAGE in module BOOK at address 0001:XXXX, four upper-case hexadecimal digits.
bool hasReportForm(const std::string& line, const std::string& message) {
    std::string head = message + " in module BOOK at address 0001:";
    if (line.size() != head.size() + 4 || line.compare(0, head.size(), head) != 0) {
        return false;
    }
    return line.find_first_not_of("0123456789ABCDEF", head.size()) == std::string::npos;
}

class MalformedBookTest : public testing::TestWithParam<BookCase> {};

// Runs the game on the book and ends the process as the program's main() does.
[[noreturn]] void runGameInChild(const BookCase& c) {
    startFreshRun(c.keys);
    useBook(c.book);
    console::RunOutcome outcome = console::runProgram(quorbelMain);
    if (outcome.error.empty()) {
        std::_Exit(RunNotEndedByError);
    }
    // The report's row reads exactly the message, left-aligned, the rest of the row blank.
    GameRun run;
    run.text = console::screenText(console::currentFrame());
    std::string row = run.textRow(c.reportRow);
    std::string expected = outcome.error + std::string(80 - outcome.error.size(), ' ');
    if (row != expected || !hasReportForm(outcome.error, c.message)) {
        std::_Exit(ReportNotOnScreen);
    }
    std::exit(outcome.status);
}

TEST_P(MalformedBookTest, ReportsOnTheScreenAndEndsWithStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const BookCase& c = GetParam();
    // Built by appending: g++ 12 warns falsely on "^" + std::string(...) at -O2. The address's
    // four characters as GoogleTest's simple regular expressions on Windows can say them (the
    // child checks that they are upper-case hexadecimal digits).
    std::string stderrLine = "^";
    stderrLine.append(c.message).append(" in module BOOK at address 0001:\\w\\w\\w\\w\n$");
    EXPECT_EXIT(runGameInChild(c), testing::ExitedWithCode(1), stderrLine);
}

const console::Text Right(console::RightArrow);

// The selection screen prints its hint at row 18 and "Puzzle 1" at row 1 with a line end, so
// a report while loading stands on row 3, after the report's own line end.
INSTANTIATE_TEST_SUITE_P(
    EachFailure, MalformedBookTest,
    testing::Values(
        BookCase{"noLabelAtAll", {" 1,0,1"}, {"1"}, "Out of DATA", 3},
        BookCase{"tooFewCells", {" \"PUZZLE 1\"", " 1,0,1,1,1", " 1"}, {"1"}, "Out of DATA", 3},
        BookCase{"junkAfterALabel", {" \"PUZZLE 1\" x", " 1"}, {"1"}, "Syntax error", 3},
        BookCase{"quotedCell", {" \"PUZZLE 1\"", " 1,\"0\",1"}, {"1"}, "Syntax error", 3},
        BookCase{"secondPuzzleMissing", goodPuzzleThen({}), {"1", Right}, "Out of DATA", 3},
        BookCase{"badCellInTheSecond",
                 goodPuzzleThen({" \"PUZZLE 2\"", " 1,0,x"}),
                 {"1", Right},
                 "Syntax error",
                 3}),
    [](const testing::TestParamInfo<BookCase>& info) { return info.param.name; });

}  // namespace
