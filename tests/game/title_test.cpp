/*
 * Plays scripted keys against the title screen and compares what is left on it. One expected
 * screen serves both for the untouched start and for the state after a row of ignored keys, so the
 * two must look the same. The menu choices are then told apart by a phrase from the screen each
 * one leads to.
 */
#include <gtest/gtest.h>

#include "support/expected_screen.h"
#include "support/game_run.h"

namespace {

ExpectedScreen titleScreen() {
    return expectedScreen({{8, 20, "Quorbel - By Korvane", '5'},
                           {9, 22, "quorbel.example.org", '4'},
                           {12, 20, "1) Normal Mode", '2'},
                           {13, 20, "2) Random Mode", '2'},
                           {14, 20, "3) Cutsom Mode", '2'}},
                          false);
}

TEST(TitleScreen, ShowsTitleAddressAndMenuInTheirColours) {
    GameRun run = runGame({});
    EXPECT_TRUE(run.outcome.keysRanOut);
    EXPECT_EQ(run.text, titleScreen().text);
    EXPECT_EQ(run.colors, titleScreen().colors);
}

TEST(TitleScreen, IgnoresEveryKeyButOneTwoThree) {
    GameRun run = runGame({"Up", "Down", "Left", "Right", "Enter", "Esc", "q", "Q", "0", "4", "x",
                           " ", "0x03", "0x00", "ext:0x3B", "ext:0x47", "0xFF"});
    EXPECT_TRUE(run.outcome.keysRanOut);  // still waiting: no key ended the program
    EXPECT_EQ(run.text, titleScreen().text);
    EXPECT_EQ(run.colors, titleScreen().colors);
}

TEST(TitleScreen, EachChoiceLeavesForItsSetup) {
    // "1": the selection screen; "2": straight to play; "3": the editor.
    EXPECT_NE(runGame({"1"}).text.find("Puzzle 1"), std::string::npos);
    // The ignored key in front shows that the title still takes a choice after it.
    EXPECT_NE(runGame({"x", "2"}).text.find("Press escape to restart"), std::string::npos);
    EXPECT_NE(runGame({"Enter", "3"}).text.find("Press escape to play"), std::string::npos);
}

}  // namespace
