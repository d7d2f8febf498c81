// The decoder's waits in time: the start-up probe and the answers to its queries, however they
// are cut and whenever they come, against keys typed meanwhile.
#include "console/terminal/timed_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console::terminal {
namespace {

struct Piece {
    int ms;  // after the queries went out
    std::string bytes;
};

// The pieces must be in order of time and at no more than 1000 ms: the loop below moves on only
// when the next piece's ms is reached exactly, so one out of order would hold back those after it.
struct Timeline {
    const char* name;
    std::vector<Piece> pieces;
    std::vector<std::string> keys;
    int probeOverAt;  // ms
    bool paletteNoted = false;
};

const std::string Palette1 = "\x1b]4;1;rgb:cdcd/0000/0000\a";
const std::string Attributes = "\x1b[?62;22c";

TEST(TerminalTimedInput, AnswersBegunInTheWaitAreFinishedAsAnswers) {
    // Two waits explain the end times: 150 ms for the probe and 50 ms after an unfinished
    // sequence. An Escape at 120 is settled at 170, and \x1b]4; from 130 is given up at 180, so
    // the 1; of 200 is typing. Pieces at 140, 185 and 230 are 45 ms apart and stay one answer. The
    // device attributes end the probe early, at 20.
    const std::vector<Timeline> timelines = {
        {"nothing answers", {}, {}, 150},
        {"every answer at once", {{20, Palette1 + Attributes}}, {}, 20, true},
        {"begun in the wait, the rest 30 ms later and past it",
         {{130, "\x1b]4;"}, {160, "1;rgb:cdcd/0000/0000\a" + Attributes}},
         {},
         160,
         true},
        {"the rest of the last answer past the wait",
         {{149, Palette1 + "\x1b[?6"}, {190, "2c"}},
         {},
         190,
         true},
        {"in three pieces, each within the Escape wait of the one before",
         {{140, "\x1b]4;1;rg"}, {185, "b:cdcd/0000/"}, {230, "0000\a"}},
         {},
         230,
         true},
        {"a key typed in the wait is a key", {{10, "1"}}, {"1"}, 150},
        {"a lone Escape in the wait is the Escape key", {{120, "\x1b"}}, {"\x1b"}, 170},
        // No answer can be told from typing once its next piece is later than the Escape wait.
        {"a piece later than the Escape wait is typed input",
         {{130, "\x1b]4;"}, {200, "1;"}},
         {"1", ";"},
         180},
    };
    for (const Timeline& timeline : timelines) {
        TimedInput input;
        // An hour past the clock's zero, so a time left at its default cannot pass for the start.
        const Clock::time_point start{std::chrono::hours(1)};
        input.queriesSent(start);
        std::vector<InputEvent> events;
        int probeOverAt = -1;
        std::size_t next = 0;
        // Time is only counted, not slept through. Bytes are taken before time passes within the
        // same millisecond, so a piece that comes just at a deadline still joins its sequence.
        for (int ms = 0; ms <= 1000; ++ms) {
            Clock::time_point now = start + std::chrono::milliseconds(ms);
            for (; next < timeline.pieces.size() && timeline.pieces[next].ms == ms; ++next) {
                input.take(timeline.pieces[next].bytes, now, events);
            }
            input.timePassed(now, events);
            if (probeOverAt < 0 && !input.probing(now)) {
                probeOverAt = ms;
            }
            if (input.probing(now)) {
                // A deadline at or before now would make a caller that sleeps until it spin
                // without waiting.
                EXPECT_GT(input.nextDeadline(now), now) << timeline.name << " at " << ms;
            }
        }
        std::vector<std::string> keys;
        for (const InputEvent& event : events) {
            // Answers must not come out as events; they show only in the capabilities, checked
            // below.
            EXPECT_EQ(event.kind, InputEvent::Key) << timeline.name;
            keys.push_back(event.text);
        }
        EXPECT_EQ(keys, timeline.keys) << timeline.name;
        EXPECT_EQ(probeOverAt, timeline.probeOverAt) << timeline.name;
        EXPECT_FALSE(input.pending()) << timeline.name;
        EXPECT_EQ(!input.capabilities().palette[1].empty(), timeline.paletteNoted) << timeline.name;
    }
}

}  // namespace
}  // namespace console::terminal
