// Numbers in terminal input longer than any terminal sends (found by fuzzing): read without
// overflowing, and taken for what their form says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal/key_decoder.h"
#include "console/terminal/terminal_probe.h"

using namespace console::terminal;

namespace {

TEST(TerminalLongNumbers, AreDecodedWithoutOverflow) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    decoder.feed("\x1b[77777777777777~\x1b[1;99999999999999A\x1b[99999999999999R", events);
    decoder.feed("\x1b[?99999999999999;4c", events);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], (InputEvent{InputEvent::Key, std::string{'\0', 0x48}}));  // Up
    EXPECT_EQ(events[1].kind, InputEvent::Reply);  // a cursor position report
    EXPECT_EQ(events[2].kind, InputEvent::Reply);

    Capabilities capabilities;
    EXPECT_TRUE(noteReply(events[2].text, capabilities));
    EXPECT_TRUE(capabilities.sixel);
    noteReply("\x1b[6;99999999999;99999999999t", capabilities);
    EXPECT_GT(capabilities.cellWidth, 0);
}

}  // namespace
