/*
 * Feeds terminal byte strings to KeyDecoder and compares the events that come out with the keys,
 * replies and mouse reports expected, then gives reply strings to noteReply and checks what
 * Capabilities holds afterwards. The key tables run through two helpers that differ only in how
 * the bytes are cut into feed calls, so a result that depends on the cutting shows up as a
 * mismatch. A feed appends to the caller's event vector, and expire settles what the decoder still
 * holds, so it comes after the last feed.
 */
#include "console/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include "console/terminal/terminal_probe.h"

#include <string>
#include <vector>

namespace console::terminal {
namespace {

// The braces choose the list constructor, which keeps the leading zero byte; built from a char
// pointer, the string would end there and be empty. ext(0x48) is the two bytes 00 48, the text
// expected for Up.
std::string ext(unsigned char scan) {
    return std::string{'\0', static_cast<char>(scan)};
}

// Replies and mouse events are left out silently, so a test that must notice those counts the
// events as well.
std::vector<std::string> keysOf(const std::vector<InputEvent>& events) {
    std::vector<std::string> keys;
    for (const InputEvent& event : events) {
        if (event.kind == InputEvent::Key) {
            keys.push_back(event.text);
        }
    }
    return keys;
}

// Everything at once, then byte by byte: a sequence split across reads decodes the same.
std::vector<std::string> decodeWhole(const std::string& bytes) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    decoder.feed(bytes, events);
    // Stands for the waiting time running out: a lone \x1b at the end is held until then and would
    // be missing from the keys.
    decoder.expire(events);
    return keysOf(events);
}

std::vector<std::string> decodeBytewise(const std::string& bytes) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    for (char byte : bytes) {
        // The view covers a loop variable that is gone after this round, so a sequence can only be
        // completed if the decoder keeps the bytes themselves. The length is given because no zero
        // byte follows.
        decoder.feed(std::string_view(&byte, 1), events);
    }
    decoder.expire(events);
    return keysOf(events);
}

struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> keys;
};

TEST(TerminalKeyDecoder, DecodesKeysToPcKeyTexts) {
    // Escape before Enter or another Escape is a key of its own, while the one before x in \x1bxq
    // is dropped together with the x. The application keypad's final byte less 0x40 is the
    // character: p is 0x70 and gives 0x30, the digit 0, and M gives 0x0D. The tilde numbers for F5
    // to F10 skip 16 where the scan codes run on, so no single offset turns one into the other.
    // The overlong tilde number is 2^32 + 2 and the overlong row 2^32 + 1, hence the wrapped
    // values named below.
    const std::vector<Case> cases = {
        {"plain characters", "1q\r", {"1", "q", "\r"}},
        {"Ctrl+C is byte 3", "\x03", {"\x03"}},
        {"arrows, CSI form",
         "\x1b[A\x1b[B\x1b[C\x1b[D",
         {ext(0x48), ext(0x50), ext(0x4D), ext(0x4B)}},
        {"arrows, SS3 form",
         "\x1bOA\x1bOB\x1bOC\x1bOD",
         {ext(0x48), ext(0x50), ext(0x4D), ext(0x4B)}},
        {"modified arrow is the arrow", "\x1b[1;5A", {ext(0x48)}},
        {"Home and End, three forms",
         "\x1b[H\x1bOF\x1b[1~\x1b[4~",
         {ext(0x47), ext(0x4F), ext(0x47), ext(0x4F)}},
        {"editing keys",
         "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
         {ext(0x52), ext(0x53), ext(0x49), ext(0x51)}},
        {"F1..F4, SS3 form",
         "\x1bOP\x1bOQ\x1bOR\x1bOS",
         {ext(0x3B), ext(0x3C), ext(0x3D), ext(0x3E)}},
        {"F5..F10",
         "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
         {ext(0x3F), ext(0x40), ext(0x41), ext(0x42), ext(0x43), ext(0x44)}},
        {"F1, tilde and Linux console forms",
         "\x1b[11~\x1b[[A\x1b[[E",
         {ext(0x3B), ext(0x3B), ext(0x3F)}},
        {"modified F3 is F3, not a position report", "\x1b[1;2R", {ext(0x3D)}},
        {"application keypad", "\x1bOp\x1bOy\x1bOM\x1bOk", {"0", "9", "\r", "+"}},
        {"lone Escape at the end", "\x1b", {"\x1b"}},
        {"Escape then a sequence", "\x1b\x1b[B", {"\x1b", ext(0x50)}},
        {"Escape then Enter", "\x1b\r", {"\x1b", "\r"}},
        {"unknown CSI dropped whole", "a\x1b[?1;2;3zb\x1b[99~c", {"a", "b", "c"}},
        {"Alt+key dropped", "\x1bxq", {"q"}},
        {"UTF-8 to code page 437", "\xc3\xa9\xc3\x84", {"\x82", "\x8e"}},
        {"UTF-8 outside code page 437 dropped",
         "\xe2\x82\xac"
         "x",
         {"x"}},
        {"Backspace (DEL) is 8", "\x7f", {"\b"}},
        // Numbers longer than any terminal sends (found by fuzzing) are read without overflow
        // and taken for what their form says; wrapped, these would read 2 (Insert) and 1 (F3).
        {"long modifier, still the arrow", "\x1b[1;99999999999999A", {ext(0x48)}},
        {"long tilde number, no key", "\x1b[4294967298~", {}},
        {"long row: a position report, not F3", "\x1b[4294967297R", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeWhole(c.bytes), c.keys) << c.name;
        EXPECT_EQ(decodeBytewise(c.bytes), c.keys) << c.name << " (byte by byte)";
    }
}

TEST(TerminalKeyDecoder, RepliesToQueriesAreNeverKeys) {
    const std::string replies =
        "\x1b[?62;4;22c"                   // device attributes
        "\x1b_Gi=31;OK\x1b\\"              // kitty graphics
        "\x1b]4;1;rgb:cdcd/0000/0000\x07"  // palette colour, BEL-ended
        "\x1b]4;2;rgb:0000/cdcd/0000\x1b\\"
        "\x1b[?2026;2$y"           // mode report
        "\x1b[6;16;8t"             // cell size
        "\x1bP>|xterm(388)\x1b\\"  // a DCS string
        "\x1b[12;40R";             // a cursor position report
    // The keys 1 and 2 on either side show that the replies neither leak a byte into the keys nor
    // swallow a neighbour.
    for (auto decode : {decodeWhole, decodeBytewise}) {
        EXPECT_EQ(decode("1" + replies + "2"), (std::vector<std::string>{"1", "2"}));
    }
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    decoder.feed(replies, events);
    // One event for each reply, with no expire needed since each carries its own end. The
    // assertion stops the test on a shorter list, before the indexing below.
    ASSERT_EQ(events.size(), 8u);
    // A reply's text is the whole sequence, from its Escape to its terminator, which is the form
    // noteReply takes.
    EXPECT_EQ(events[0], (InputEvent{InputEvent::Reply, "\x1b[?62;4;22c", {}}));
    EXPECT_EQ(events[1], (InputEvent{InputEvent::Reply, "\x1b_Gi=31;OK\x1b\\", {}}));
}

// What each answer tells: the palette slot's colour is kept as written (it is written back at
// the end), but only a short colour form for slots 0 to 15.
TEST(TerminalProbe, NotesWhatTheAnswersTell) {
    Capabilities caps;
    // Three of these fill a slot: 1, 15 and 9. Refused are slot 16, one past the last; a value
    // with semicolons, which written back would read as further slot and colour pairs; the
    // question mark of a query; and 41 letters that are no colour.
    const std::vector<std::string> answers = {
        "\x1b]4;1;rgb:cdcd/0000/0000\x07",
        "\x1b]4;15;rgb:ffff/ffff/ffff\x1b\\",
        "\x1b]4;9;rgb:ff/00/00\x1b",  // ended by a lone Escape
        "\x1b]4;16;rgb:0000/0000/0000\x07",
        "\x1b]4;2;rgb:00;2;owned\x07",
        "\x1b]4;3;?\x07",
        "\x1b]4;4;" + std::string(41, 'a') + "\x07",
        "\x1b[?1016;2$y",
        "\x1bP>|XTerm(379)\x1b\\",
    };
    for (const std::string& answer : answers) {
        // The result is false for kept and refused answers alike, so it does not tell whether
        // anything was noted. Device attributes give true, as the test with long numbers shows.
        EXPECT_FALSE(noteReply(answer, caps)) << answer;
    }
    EXPECT_EQ(caps.palette[1], "rgb:cdcd/0000/0000");
    EXPECT_EQ(caps.palette[15], "rgb:ffff/ffff/ffff");
    EXPECT_EQ(caps.palette[9], "rgb:ff/00/00");
    EXPECT_EQ(caps.palette[2], "");
    EXPECT_EQ(caps.palette[3], "");
    EXPECT_EQ(caps.palette[4], "");
    // Slots 8 and 10 to 14 have no colour yet, so a few answered slots do not make the range
    // answered.
    EXPECT_FALSE(caps.paletteAnswered(8, 15));
    EXPECT_TRUE(caps.paletteAnswered(15, 15));
    // The 2 in the mode report means a mode that the terminal knows and has switched off, which is
    // enough to count it as available.
    EXPECT_TRUE(caps.pixelMouse);
    EXPECT_TRUE(caps.titleStack);
    EXPECT_FALSE(caps.kittyFrames);  // frames of an image only where the version is kitty's
    noteReply("\x1bP>|kitty(0.26.5)\x1b\\", caps);
    EXPECT_TRUE(caps.kittyFrames);
    // Each slot asked for on its own, ended by BEL; no kitty query where it is left out.
    std::string queries = probeQueries(true, false);
    EXPECT_NE(queries.find("\x1b]4;0;?\a"), std::string::npos);
    EXPECT_NE(queries.find("\x1b]4;15;?\a"), std::string::npos);
    EXPECT_EQ(queries.find("\x1b_G"), std::string::npos);
    // The first argument decides on the palette queries, the second on the kitty query, which is
    // included when that argument is left out.
    EXPECT_NE(probeQueries(true).find("\x1b_G"), std::string::npos);
    EXPECT_EQ(probeQueries(false).find("\x1b]4;"), std::string::npos);
}

// Images are on only for an OK to the test image itself, by its own key.
TEST(TerminalProbe, KittyGraphicsOnlyForAnOkToTheTestImage) {
    // The refused replies each defeat a looser comparison: 311 and 3 a match on part of the
    // number, ii=31 a plain search for i=31, OKAY a match on the start of the message. In
    // i=1;i=31;OK the keys end at the first semicolon, so the id is 1 and the rest is message.
    // Another key ahead of i, as in p=4,i=31, does no harm.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"\x1b_Gi=31;OK\x1b\\", true},    {"\x1b_Gp=4,i=31;OK\x1b\\", true},
        {"\x1b_Gi=311;OK\x1b\\", false},  {"\x1b_Gi=3;OK\x1b\\", false},
        {"\x1b_Gii=31;OK\x1b\\", false},  {"\x1b_Gi=31;ENOENT:no such image\x1b\\", false},
        {"\x1b_Gi=31;OKAY\x1b\\", false}, {"\x1b_Gi=1;i=31;OK\x1b\\", false},
        {"\x1b_Gi=31\x1b\\", false},
    };
    for (const auto& [reply, on] : cases) {
        // Fresh for each reply, so that graphics switched on by one case cannot carry over into
        // the next.
        Capabilities caps;
        noteReply(reply, caps);
        // Without its Escape the reply is printed as text on a failure, not acted on by the
        // terminal that shows the test's output.
        EXPECT_EQ(caps.kittyGraphics, on) << reply.substr(1);
    }
    // The query must carry the same id that the replies above are matched against; the comma keeps
    // 311 from passing for it.
    EXPECT_NE(probeQueries(true).find("\x1b_Gi=31,"), std::string::npos);
}

TEST(TerminalKeyDecoder, RepliesWithLongNumbersAreReadWithoutOverflow) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    decoder.feed("\x1b[?99999999999999;4c\x1b[6;4294967296;4294967296t", events);  // 2^32
    ASSERT_EQ(events.size(), 2u);
    Capabilities capabilities;
    EXPECT_TRUE(noteReply(events[0].text, capabilities));  // the device attributes
    EXPECT_TRUE(capabilities.sixel);
    noteReply(events[1].text, capabilities);  // a cell no terminal has is not taken
    EXPECT_EQ(capabilities.cellWidth, 0);
    EXPECT_EQ(capabilities.cellHeight, 0);
    // Width 300 is refused where 256 is taken, and a refused report does not keep a later one from
    // being noted.
    noteReply("\x1b[6;256;300t", capabilities);
    EXPECT_EQ(capabilities.cellWidth, 0);
    noteReply("\x1b[6;256;256t", capabilities);
    EXPECT_EQ(capabilities.cellWidth, 256);
    EXPECT_EQ(capabilities.cellHeight, 256);
}

TEST(TerminalKeyDecoder, HoldsAnIncompleteSequenceUntilMoreComesOrTimeRunsOut) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    decoder.feed("\x1b", events);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(decoder.pending());
    decoder.feed("[", events);
    EXPECT_TRUE(decoder.pending());
    decoder.feed("A", events);
    EXPECT_FALSE(decoder.pending());
    EXPECT_EQ(keysOf(events), std::vector<std::string>{ext(0x48)});

    // Only the event list starts anew; the decoder is the same one, so these steps also show that
    // nothing is left over from the arrow.
    events.clear();
    decoder.feed("\x1b", events);
    decoder.expire(events);
    EXPECT_FALSE(decoder.pending());
    EXPECT_EQ(keysOf(events), std::vector<std::string>{"\x1b"});

    events.clear();  // an unfinished sequence is dropped, and what follows decodes afresh
    decoder.feed("\x1b[1;", events);
    decoder.expire(events);
    decoder.feed("q", events);
    // Were \x1b[1; still held, q would be taken as its final byte and vanish with it.
    EXPECT_EQ(keysOf(events), std::vector<std::string>{"q"});
}

// A sequence longer than the decoder holds is dropped whole, however it is cut into reads, and
// what follows its end is decoded afresh; the bytes held stay bounded meanwhile.
TEST(TerminalKeyDecoder, DropsOverlongSequencesWholeAndHoldsBoundedBytes) {
    const std::size_t over = KeyDecoder::MaxSequence + 1;
    struct LongCase {
        const char* name;
        std::string bytes;
        std::vector<std::string> keys;
        std::size_t replies;
    };
    // The first case fills the limit exactly: two bytes for \x1b], MaxSequence - 3 letters and one
    // BEL. In the APC case the body is all Escapes, and only the last of them, followed by the
    // backslash, ends the string. An overlong CSI or SS3 still takes its final letter with it, so
    // A and B are no keys.
    const std::vector<LongCase> cases = {
        {"an OSC string just within the limit is a reply",
         "1\x1b]" + std::string(KeyDecoder::MaxSequence - 3, 'x') + "\a2",
         {"1", "2"},
         1},
        {"an OSC string over the limit, BEL-ended",
         "1\x1b]" + std::string(over, 'x') + "\a2",
         {"1", "2"},
         0},
        {"an APC string over the limit, ST-ended",
         "\x1b_G" + std::string(over, '\x1b') + "\\q",
         {"q"},
         0},
        {"a DCS string over the limit", "\x1bP" + std::string(3 * over, '1') + "\x1b\\q", {"q"}, 0},
        {"CSI parameters over the limit", "\x1b[1;" + std::string(over, '5') + "A\r", {"\r"}, 0},
        {"SS3 modifier over the limit", "\x1bO" + std::string(over, '5') + "Bq", {"q"}, 0},
    };
    for (const LongCase& c : cases) {
        for (std::size_t piece : {c.bytes.size(), std::size_t{1}, std::size_t{4096}}) {
            KeyDecoder decoder;
            std::vector<InputEvent> events;
            for (std::size_t at = 0; at < c.bytes.size(); at += piece) {
                decoder.feed(std::string_view(c.bytes).substr(at, piece), events);
                // Checked after each feed, because a look at the end alone would miss bytes piling
                // up in the middle of a string.
                ASSERT_LE(decoder.heldBytes(), KeyDecoder::MaxSequence) << c.name;
            }
            decoder.expire(events);
            EXPECT_EQ(keysOf(events), c.keys) << c.name << " in reads of " << piece;
            // No case here holds a mouse report, so the events that are not keys are the replies.
            EXPECT_EQ(events.size() - keysOf(events).size(), c.replies) << c.name;
        }
    }
    // Four megabytes of a string that never ends, in reads of 4096 bytes: the bytes held stay
    // bounded, and once the waiting time is over the next key is a key again.
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    decoder.feed("\x1b]", events);
    const std::string read(4096, 'x');
    for (int i = 0; i < 1024; ++i) {
        decoder.feed(read, events);
        ASSERT_LE(decoder.heldBytes(), KeyDecoder::MaxSequence);
    }
    EXPECT_TRUE(events.empty());
    decoder.expire(events);
    // Before the expire, q would have been one more letter of the open string.
    decoder.feed("q", events);
    EXPECT_EQ(keysOf(events), std::vector<std::string>{"q"});
    EXPECT_EQ(events.size(), 1u);
}

TEST(TerminalKeyDecoder, MouseReportsInSgrAndX10Forms) {
    struct MouseCase {
        const char* name;
        std::string bytes;
        std::vector<MouseReport> reports;
    };
    // X10 sends button, column and row as one byte each, raised by 32: a space is button 0, + is
    // 43 and gives column 11, % is 37 and gives row 5. Its release is # (35), button 3, which does
    // not say which button was let go; SGR names the button and marks a release by a small m. An
    // SGR number too long to hold stops at 999999.
    const std::vector<MouseCase> cases = {
        {"SGR press and release",
         "\x1b[<0;12;5M\x1b[<0;12;5m",
         {{0, 12, 5, true}, {0, 12, 5, false}}},
        {"SGR right button, wheel, large cells",
         "\x1b[<2;300;200M\x1b[<64;1;1M",
         {{2, 300, 200, true}, {64, 1, 1, true}}},
        {"X10 press and release", "\x1b[M +%\x1b[M#+%", {{0, 11, 5, true}, {3, 11, 5, false}}},
        {"SGR with numbers too long to hold", "\x1b[<0;99999999999;1M", {{0, 999999, 1, true}}},
        {"SGR without its three numbers is nothing", "\x1b[<0;5M", {}},
    };
    for (const MouseCase& c : cases) {
        KeyDecoder decoder;
        std::vector<InputEvent> events;
        decoder.feed("1" + c.bytes + "2", events);
        std::vector<MouseReport> reports;
        for (const InputEvent& event : events) {
            if (event.kind == InputEvent::Mouse) {
                reports.push_back(event.mouse);
            }
        }
        EXPECT_EQ(reports, c.reports) << c.name;
        EXPECT_EQ(keysOf(events), (std::vector<std::string>{"1", "2"})) << c.name;
        EXPECT_EQ(decodeBytewise("1" + c.bytes + "2"), (std::vector<std::string>{"1", "2"}))
            << c.name;
    }
}

}  // namespace
}  // namespace console::terminal
