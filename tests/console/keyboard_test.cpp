// The key poll.
#include <gtest/gtest.h>

#include <vector>

#include "console/key_texts.h"
#include "console/keyboard.h"
#include "console/run.h"
#include "support/fresh_run.h"

using namespace console;

namespace {

TEST(Keyboard, EmptyPollsReturnAtOnceAndKeysComeInOrder) {
    startFreshRun({"a", Text(UpArrow)});
    // Static, so that the lambda can use it without a capture; it is cleared because it outlives
    // the test body.
    static std::vector<Text> seen;
    seen.clear();
    RunOutcome outcome = runProgram([] {
        for (;;) {
            seen.push_back(pollKey());
        }
    });
    // The loop has no exit of its own: the third poll ends the run.
    EXPECT_TRUE(outcome.keysRanOut);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "a");
    EXPECT_EQ(seen[1], charText(0) + "H");
}

}  // namespace
