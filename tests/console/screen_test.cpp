// The screen services seen through the pixels and the text cells they leave.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>

#include "console/run.h"
#include "console/screen.h"
#include "console/screen_report.h"
#include "console/screen_state.h"
#include "support/fresh_run.h"

using namespace console;

namespace {

// Puts each test on a freshly reset screen in screen mode and reads back what the calls left,
// either as text from currentFrame or directly from screenState.
class ScreenTest : public testing::Test {
  protected:
    void SetUp() override {
        resetScreen();
        setScreenMode();
    }
    static std::string row(int r) {
        std::string text = screenText(currentFrame());
        // A row takes 81 characters in the text, 80 columns and one separator, so row 3 starts at
        // 162. The offset counts bytes: it holds only while the rows above contain one-byte
        // characters.
        return text.substr(static_cast<std::size_t>((r - 1) * 81), 80);
    }
    static std::uint8_t pixel(int x, int y) {
        return screenState().pixels[static_cast<std::size_t>(y * ScreenWidth + x)];
    }
    static int litCount() {
        int lit = 0;
        for (auto p : screenState().pixels) {
            lit += p != 0;
        }
        return lit;
    }
    static std::pair<int, int> position() { return {screenState().row, screenState().column}; }
};

TEST_F(ScreenTest, ScreenModeIsBlankAtOneOneInColourFifteen) {
    EXPECT_EQ(litCount(), 0);
    EXPECT_EQ(position(), std::make_pair(1, 1));
    printText("A");
    // Colours are reported as hexadecimal digits, so 15 reads as 'F'.
    EXPECT_EQ(screenColors(currentFrame())[0], 'F');
}

TEST_F(ScreenTest, ZeroPrintedOverOneTwoThreeLeavesTheThree) {
    locate(5, 10);
    printNumber(123, NoLineEnd);
    locate(5, 10);
    // These numbers print with a space on each side: " 123 " fills columns 10 to 14, then " 0 "
    // replaces 10 to 12 only, leaving the 3 in column 13, where the position now stands.
    printNumber(0, NoLineEnd);
    EXPECT_EQ(row(5).substr(9, 5), " 0 3 ");
    EXPECT_EQ(position(), std::make_pair(5, 13));
}

TEST_F(ScreenTest, LineEndMovesDownAndErasesNothing) {
    locate(3, 5);
    printText("abcdef");
    EXPECT_EQ(position(), std::make_pair(4, 1));
    locate(3, 5);
    printText("xy");
    EXPECT_EQ(row(3).substr(4, 6), "xycdef");
}

TEST_F(ScreenTest, PrintingPastColumnEightyGoesOnOnTheNextRow) {
    locate(2, 78);
    printText("abc", NoLineEnd);  // fits exactly: no line end first
    EXPECT_EQ(row(2).substr(77, 3), "abc");
    EXPECT_EQ(position(), std::make_pair(3, 1));
    locate(4, 79);
    printText("abcd", NoLineEnd);  // longer than the two columns left: starts on a new row
    EXPECT_EQ(row(4).substr(78, 2), "  ");
    EXPECT_EQ(row(5).substr(0, 4), "abcd");
}

TEST_F(ScreenTest, ItemLongerThanARowWrapsOnlyWhereItMust) {
    std::string longText(100, 'x');
    locate(6, 1);
    printText(longText, NoLineEnd);  // at column 1: no line end first
    EXPECT_EQ(row(6), std::string(80, 'x'));
    // 100 characters are 80 on row 6 and 20 on row 7; the space checked after them shows that the
    // text stops there.
    EXPECT_EQ(row(7).substr(0, 21), std::string(20, 'x') + " ");
    locate(8, 70);
    printNumber(1234567, NoLineEnd);  // " 1234567 " is 9 long, 11 columns left: stays
    EXPECT_EQ(row(8).substr(69, 9), " 1234567 ");
    locate(9, 74);
    printNumber(1234567, NoLineEnd);  // 7 columns left: whole item on the next row
    EXPECT_EQ(row(10).substr(0, 9), " 1234567 ");
}

TEST_F(ScreenTest, LineEndOnRowsTwentyNineAndThirtyScrollsRowsOneToTwentyNine) {
    locate(1, 1);
    printText("first");
    locate(2, 1);
    printText("second");
    locate(30, 1);
    printText("bottom", NoLineEnd);
    locate(29, 1);
    printText("row29");  // scrolls: row29 moves to 28, row 29 cleared, position stays on 29
    // Row 1 receives what row 2 held, so "first" is gone, while row 30 stays out of the scroll.
    EXPECT_EQ(row(1).substr(0, 6), "second");
    EXPECT_EQ(row(28).substr(0, 5), "row29");
    EXPECT_EQ(row(29), std::string(80, ' '));
    EXPECT_EQ(row(30).substr(0, 6), "bottom");
    EXPECT_EQ(position(), std::make_pair(29, 1));
    locate(30, 1);
    printText("");  // from row 30 too, and the position goes to row 29
    EXPECT_EQ(row(27).substr(0, 5), "row29");
    EXPECT_EQ(row(30).substr(0, 6), "bottom");
    EXPECT_EQ(position(), std::make_pair(29, 1));
}

TEST_F(ScreenTest, ClearScreenKeepsTheTextColour) {
    setTextColor(9);
    locate(4, 4);
    printText("abc");
    clearScreen();
    EXPECT_EQ(litCount(), 0);
    EXPECT_EQ(position(), std::make_pair(1, 1));
    printText("z");
    EXPECT_EQ(screenColors(currentFrame())[0], '9');
}

TEST_F(ScreenTest, BoxesInEitherCornerOrderAreTheSame) {
    drawBox(0, 0, 10, 10, 4);
    auto first = screenState().pixels;
    // Blanks the picture between the two boxes; otherwise the comparison would hold even if the
    // second call drew nothing.
    setScreenMode();
    drawBox(10, 10, 0, 0, 4);
    EXPECT_EQ(screenState().pixels, first);
    EXPECT_EQ(litCount(), 40);  // an 11×11 outline
    fillBox(9, 1, 1, 9, 11);
    // The fill covers 1 to 9 both ways, 9 * 9 = 81 pixels, all inside the outline, so no lit pixel
    // is counted twice and the outline keeps colour 4.
    EXPECT_EQ(litCount(), 40 + 81);
    EXPECT_EQ(pixel(0, 0), 4);
    EXPECT_EQ(pixel(1, 1), 11);
    EXPECT_EQ(pixel(9, 9), 11);
    EXPECT_EQ(pixel(10, 9), 4);
}

TEST_F(ScreenTest, CornersRoundHalvesToEven) {
    // Ties go to the even neighbour: 0.5 becomes 0, 2.5 becomes 2 and 3.5 becomes 4, so pixel (3,
    // 3) stays unlit between the shapes.
    fillBox(0.5f, 0.5f, 2.5f, 2.5f, 1);      // 0 .. 2
    fillBox(3.5f, 3.5f, 3.5f, 3.5f, 2);      // 4
    fillBox(5.49f, 5.51f, 5.49f, 5.51f, 3);  // x 5, y 6
    EXPECT_EQ(pixel(0, 0), 1);
    EXPECT_EQ(pixel(2, 2), 1);
    EXPECT_EQ(pixel(3, 3), 0);
    EXPECT_EQ(pixel(4, 4), 2);
    EXPECT_EQ(pixel(5, 6), 3);
    EXPECT_EQ(litCount(), 9 + 1 + 1);
}

TEST_F(ScreenTest, OffScreenPixelsAreSkipped) {
    drawBox(-5, -5, 5, 5, 2);  // only the right and bottom edges show
    // The edges x = 5 and y = 5 each show 6 pixels, 0 to 5, and share the corner (5, 5), hence 11.
    EXPECT_EQ(litCount(), 6 + 6 - 1);
    fillBox(630, 470, 700, 900, 3);
    EXPECT_EQ(pixel(639, 479), 3);
    EXPECT_EQ(litCount(), 11 + 10 * 10);
    drawBox(-100, -100, -50, -50, 5);
    EXPECT_EQ(litCount(), 111);
}

TEST_F(ScreenTest, DrawingColoursSixteenToTwoFiftyFiveDrawAsFifteen) {
    fillBox(0, 0, 0, 0, 16);
    fillBox(1, 0, 1, 0, 255);
    fillBox(2, 0, 2, 0, 7);
    EXPECT_EQ(pixel(0, 0), 15);
    EXPECT_EQ(pixel(1, 0), 15);
    EXPECT_EQ(pixel(2, 0), 7);
}

TEST_F(ScreenTest, DrawingOverTextUnrecordsOnlyTheCellsItChanges) {
    locate(1, 1);
    printText("ab");
    fillBox(0, 0, 7, 15, 0);  // wipes cell 1
    fillBox(8, 0, 8, 0, 0);   // already 0 there in "b": no change
    Frame frame = currentFrame();
    EXPECT_FALSE(frame.cells[0].printed);
    EXPECT_TRUE(frame.cells[1].printed);
    EXPECT_EQ(row(1).substr(0, 2), " b");
    fillBox(9, 5, 9, 5, 4);  // one red pixel in "b"
    // The character for a cell with pixels but no text record takes three bytes in UTF-8, so one
    // space and that character make the 4 bytes compared.
    EXPECT_EQ(screenText(currentFrame()).substr(0, 4), " \u2591");
}

using Fault = void (*)();

// A plain function pointer holds the case, so the lambdas below cannot capture anything. The name
// becomes part of the test's name and must be unique and made of letters, digits or underscores.
struct FaultCase {
    const char* name;
    Fault fault;
};

// Test names and failures show the case, not its bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class IllegalFunctionCallTest : public testing::TestWithParam<FaultCase> {};

// Runs one illegal call inside runProgram, which must end the program and return the error in its
// outcome instead of letting it escape to the test. The same message has to be readable on the
// screen afterwards.
TEST_P(IllegalFunctionCallTest, IsAFatalErrorWithANonZeroStatus) {
    startFreshRun();
    RunOutcome outcome = runProgram(GetParam().fault);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_FALSE(outcome.keysRanOut);
    // rfind with start 0 can match only at the very beginning, so 0 means the error starts with
    // this text; what follows the colon is left open.
    EXPECT_EQ(outcome.error.rfind("Illegal function call in module SCREEN at address 0001:", 0), 0u)
        << outcome.error;
    std::string text = screenText(currentFrame());
    EXPECT_NE(text.find("Illegal function call in module SCREEN at address 0001:"),
              std::string::npos);
}

// Each case goes one step beyond a limit, with the other arguments legal: rows 1 to 30, columns 1
// to 80, text colours 0 to 15 and drawing colours up to 255. Screen mode is set first so that the
// call under test is the one that fails.
INSTANTIATE_TEST_SUITE_P(EachRange, IllegalFunctionCallTest,
                         testing::Values(FaultCase{"row0",
                                                   [] {
                                                       setScreenMode();
                                                       locate(0, 1);
                                                   }},
                                         FaultCase{"row31",
                                                   [] {
                                                       setScreenMode();
                                                       locate(31, 1);
                                                   }},
                                         FaultCase{"column0",
                                                   [] {
                                                       setScreenMode();
                                                       locate(1, 0);
                                                   }},
                                         FaultCase{"column81",
                                                   [] {
                                                       setScreenMode();
                                                       locate(1, 81);
                                                   }},
                                         FaultCase{"colorMinus1",
                                                   [] {
                                                       setScreenMode();
                                                       setTextColor(-1);
                                                   }},
                                         FaultCase{"color16",
                                                   [] {
                                                       setScreenMode();
                                                       setTextColor(16);
                                                   }},
                                         FaultCase{"drawColor256",
                                                   [] {
                                                       setScreenMode();
                                                       fillBox(0, 0, 1, 1, 256);
                                                   }}),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                             return info.param.name;
                         });

TEST(FatalErrorReport, StandsOnTheScreenAfterALineEnd) {
    startFreshRun();
    RunOutcome outcome = runProgram([] {
        setScreenMode();
        locate(5, 10);
        // Leaves the position in the middle of row 5, so the report must do a line end of its own
        // to start at column 1 of row 6.
        printText("before", NoLineEnd);
        locate(99, 1);
    });
    std::string text = screenText(currentFrame());
    auto rowText = [&](int r) { return text.substr(static_cast<std::size_t>((r - 1) * 81), 80); };
    EXPECT_EQ(rowText(5).substr(9, 6), "before");
    EXPECT_EQ(rowText(6).substr(0, 55), "Illegal function call in module SCREEN at address 0001:");
    EXPECT_EQ(outcome.status, 1);
}

// A person at the keyboard: keys typed before and during the pause, then one key awaited.
class PersonAtTheKeyboard final : public Presenter {
  public:
    // Offers a key on every call: "a" or "b" while no waiting is allowed, and "c" when the program
    // waits. The counter of waits then shows whether an early key was taken as the answer to the
    // prompt.
    void pump(const Frame& frame, KeySink& keys, bool mayWait) override {
        ++pumps;
        if (!mayWait) {
            keys.key(slept ? "b" : "a");  // typed before the prompt, or during the pause
        } else {
            ++waits;
            keys.key("c");
        }
        lastScreen = screenText(frame);
    }
    void restore() override { restored = true; }
    bool interactive() const override { return true; }
    // Returns at once, so the test does not really pause, and keeps the screen as it stands at
    // that moment.
    void sleepFor(std::chrono::milliseconds duration) override {
        slept = true;
        pause = duration;
        screenAtPause = screenText(currentFrame());
    }

    int pumps = 0;
    int waits = 0;
    bool slept = false;
    bool restored = false;
    std::chrono::milliseconds pause{0};
    std::string screenAtPause;
    std::string lastScreen;
};

TEST(FatalErrorReport, AsksForAKeyWhenAPersonIsThere) {
    auto owned = std::make_unique<PersonAtTheKeyboard>();
    // The reference is taken before the move, since owned is empty afterwards; it is good only
    // while the installed presenter lives.
    PersonAtTheKeyboard& person = *owned;
    setPresenter(std::move(owned));
    RunOutcome outcome = runProgram([] {
        setScreenMode();
        locate(3, 1);
        // Colour 40 is out of range and ends the run with the position on row 3, which puts the
        // message on row 4, an empty row 5 and the prompt on row 6.
        setTextColor(40);
    });
    auto rowText = [](const std::string& text, int r) {
        return text.substr(static_cast<std::size_t>((r - 1) * 81), 80);
    };
    // Line end, message, line end, line end, the prompt; then a short pause.
    EXPECT_EQ(rowText(person.screenAtPause, 4).substr(0, 55),
              "Illegal function call in module SCREEN at address 0001:");
    EXPECT_EQ(rowText(person.screenAtPause, 5), std::string(80, ' '));
    EXPECT_EQ(rowText(person.screenAtPause, 6).substr(0, 32), "Hit any key to return to system ");
    EXPECT_GT(person.pause.count(), 0);
    // The keys typed so far were dropped and exactly one more was awaited.
    EXPECT_EQ(person.waits, 1);
    EXPECT_TRUE(person.restored);
    EXPECT_EQ(outcome.status, 1);
    startFreshRun();
}

}  // namespace
