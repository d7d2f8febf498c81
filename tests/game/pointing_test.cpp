// A click or a tap does what its keys would: each case ends on exactly the screen that the
// equivalent keys give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_run.h"

namespace {

using Keys = std::vector<std::string>;

// One case is two scripts that must end alike. The name becomes part of the test's name, so it
// must be unique in the suite and made of letters and digits.
struct PointCase {
    const char* name;
    // A "click:x,y" entry gives screen pixels and may stand between typed keys. For the title
    // menu, x 152 is column 20 and y 176 is row 12, where the first line starts. That line has 14
    // characters, so x 263 is its last pixel and 264 is already beside it.
    Keys withClicks;
    Keys withKeys;  // the same run typed; empty entries are no keys at all
};

// GoogleTest finds this through the namespace of PointCase, so the two must stay together. Without
// it a failure would print the raw bytes of the case.
void PrintTo(const PointCase& c, std::ostream* os) {
    *os << c.name;
}

class PointingTest : public testing::TestWithParam<PointCase> {};

TEST_P(PointingTest, EndsOnTheScreenOfTheKeys) {
    const PointCase& c = GetParam();
    constexpr long Clock = 4523317;  // the random setup's board depends on it
    // Both runs need the same fixed clock: some cases go through the random setup, and with the
    // real time the two boards could differ.
    GameRun clicked = runGame(c.withClicks, Clock);
    GameRun typed = runGame(c.withKeys, Clock);
    EXPECT_EQ(clicked.text, typed.text);
    EXPECT_EQ(clicked.colors, typed.colors);
    // Comparing inside EXPECT_TRUE keeps a failure to one short message, where EXPECT_EQ would try
    // to print the two pixel lists.
    EXPECT_TRUE(clicked.pixels == typed.pixels) << "the pixels differ";
    // A tap that ended the program could leave the same screen behind, so the way each run ended
    // is compared as well.
    EXPECT_EQ(clicked.outcome.keysRanOut, typed.outcome.keysRanOut);
}

// Where things are, in screen pixels: text row r, column c (from 1) is x 8(c-1).., y 16(r-1)..
INSTANTIATE_TEST_SUITE_P(
    EachScreen, PointingTest,
    testing::Values(
        PointCase{"titleFirstMenuLine", {"click:152,176"}, {"1"}},
        PointCase{"titleSecondMenuLineAtItsLastCharacter", {"click:263,207"}, {"2"}},
        PointCase{"titleThirdMenuLine", {"click:200,215"}, {"3"}},
        PointCase{
            "titleBesideTheMenuIsNothing", {"click:264,176", "click:151,176", "click:5,5"}, {}},
        PointCase{"selectionLeftTriangle",
                  {"1", "Right", "Right", "click:203,280"},
                  {"1", "Right", "Right", "Left"}},
        PointCase{"selectionRightTriangle", {"1", "click:250,272"}, {"1", "Right"}},
        PointCase{"selectionBoardIsEnter", {"1", "Right", "click:25,25"}, {"1", "Right", "Enter"}},
        PointCase{
            "selectionRestOfTheHintIsNothing", {"1", "click:160,280", "click:300,300"}, {"1"}},
        PointCase{"editorCellFromWhereTheFrameIs",
                  {"3", "Right", "Down", "click:35,45"},
                  {"3", "Right", "Down", "Right", "Right", "Down", "Down", "Down", "Enter"}},
        PointCase{"editorFirstPointDrawsTheFrame", {"3", "click:5,5"}, {"3", "Enter"}},
        PointCase{"editorHintIsEscape", {"3", "click:5,5", "click:391,159"}, {"3", "Enter", "Esc"}},
        PointCase{"playCellFromWhereTheFrameIs",
                  {"1", "Enter", "Down", "click:25,15"},
                  {"1", "Enter", "Down", "Right", "Right", "Enter"}},
        PointCase{"playOutlinesTakeTheCellRightAndBelowTheLastTheLast",
                  {"1", "Enter", "click:10,50", "click:50,10"},
                  {"1", "Enter", "Right", "Down", "Down", "Down", "Down", "Enter", "Right", "Right",
                   "Right", "Up", "Up", "Up", "Enter"}},
        PointCase{"playHintIsEscape",
                  {"1", "Enter", "Enter", "click:0,150"},
                  {"1", "Enter", "Enter", "Esc"}},
        PointCase{"playElsewhereIsNothingAndNoTapQuits",
                  {"1", "Enter", "click:300,8", "click:51,51", "click:639,479"},
                  {"1", "Enter"}},
        PointCase{"inOrderWithTypedKeys",
                  {"3", "Esc", "Right", "click:5,5", "Down", "Enter"},
                  {"3", "Esc", "Right", "Left", "Enter", "Down", "Enter"}},
        PointCase{"aRandomGamePlayedByTaps",
                  {"click:200,200", "click:45,45", "click:0,150"},
                  {"2", "Right", "Right", "Right", "Right", "Down", "Down", "Down", "Down", "Enter",
                   "Esc"}}),
    [](const testing::TestParamInfo<PointCase>& info) { return info.param.name; });

}  // namespace
