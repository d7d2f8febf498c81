// Fuzzing the terminal's input and clicks with arbitrary bytes, each input read three ways.
//
// The key decoder: a read from a terminal can split a sequence anywhere, so the bytes fed in
// pieces must give exactly the events of the same bytes fed at once; the bytes held back never
// pass the decoder's bound; every key must be a key text (one byte, or byte 0 and a scan code),
// every reply must be safe to read as an answer to the start-up questions, and a mouse report
// carries no text.
//
// The start-up answers in time: answers a terminal gives, cut anywhere, their first piece
// before, during or after the probe's wait and each next within the Escape wait, never become
// keys, and the probe never waits past its wait and the Escape wait after the last byte; the
// same for arbitrary bytes at arbitrary times, whose keys are key texts.
//
// Clicks, for one input in eight: a terminal of any size and answers shows a screen drawn from
// the input; a mouse report of any place points at a pixel of the screen or at nothing, the
// same each time.
#include <fcntl.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "console/screen_state.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/terminal_output.h"
#include "console/terminal/terminal_probe.h"
#include "console/terminal/timed_input.h"

using namespace console::terminal;

namespace {

void require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

bool isKeyText(const InputEvent& event) {
    bool plain = event.text.size() == 1;
    bool extended = event.text.size() == 2 && event.text[0] == '\0' && event.text[1] != 0;
    return event.kind == InputEvent::Key && (plain || extended);
}

void checkDecoder(const std::uint8_t* data, std::size_t size) {
    // The first byte chooses how the rest is cut into reads: pieces of 1 to 16 bytes.
    std::size_t piece = data[0] % 16 + 1;
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    KeyDecoder whole;
    std::vector<InputEvent> once;
    whole.feed(bytes, once);
    whole.expire(once);
    require(!whole.pending());

    KeyDecoder split;
    std::vector<InputEvent> pieces;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        split.feed(bytes.substr(at, piece), pieces);
        require(split.heldBytes() <= KeyDecoder::MaxSequence);
    }
    split.expire(pieces);
    require(!split.pending());
    require(pieces == once);

    require(once.size() <= bytes.size());
    Capabilities capabilities;
    for (const InputEvent& event : once) {
        if (event.kind == InputEvent::Key) {
            require(isKeyText(event));
        } else if (event.kind == InputEvent::Mouse) {
            require(event.text.empty());
        } else {
            require(!event.text.empty() && event.text[0] == '\x1b');
            noteReply(event.text, capabilities);
        }
    }
}

// What terminals answer to the start-up questions; the last is the final answer.
constexpr std::array<std::string_view, 9> Answers = {
    "\x1b_Gi=31;OK\x1b\\",
    "\x1b[?2026;2$y",
    "\x1b[?1016;0$y",
    "\x1b]4;1;rgb:cdcd/0000/0000\a",
    "\x1b]4;15;rgb:ffff/ffff/ffff\x1b\\",
    "\x1bP>|kitty(0.26.5)\x1b\\",
    "\x1b[6;17;8t",
    "\x1b[6;16;8t",
    "\x1b[?62;4;22c",
};

// `bytes` in pieces at the times `in` chooses, the first `firstMs` after the queries and each
// next at most `mostGapMs` after the one before; what comes out goes to `out`. Returns the time
// of the last piece.
Clock::time_point play(TimedInput& input, std::string_view bytes, FuzzedDataProvider& in,
                       int firstMs, int mostGapMs, std::vector<InputEvent>& out) {
    const Clock::time_point start{std::chrono::hours(1)};
    input.queriesSent(start);
    Clock::time_point now = start + std::chrono::milliseconds(firstMs);
    while (!bytes.empty()) {
        std::size_t length = in.ConsumeIntegralInRange<std::size_t>(1, 64);
        length = std::min(length, bytes.size());
        // As the reading loop does: a wait that is over before the piece comes ends first.
        if (input.pending() && input.sequenceDeadline() <= now) {
            input.timePassed(input.sequenceDeadline(), out);
        }
        input.take(bytes.substr(0, length), now, out);
        input.timePassed(now, out);
        require(input.heldBytes() <= KeyDecoder::MaxSequence);
        bytes.remove_prefix(length);
        if (!bytes.empty()) {
            now += std::chrono::milliseconds(in.ConsumeIntegralInRange(0, mostGapMs));
        }
    }
    // The probe waits no longer than its own wait and the Escape wait after the last byte.
    require(!input.probing(std::max(start + ProbeWait, now + EscapeWait)));
    input.timePassed(now + std::chrono::hours(1), out);
    require(!input.pending());
    return now;
}

void checkAnswersInTime(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    std::string answers;
    bool final = false;
    for (int count = in.ConsumeIntegralInRange(1, 24); count > 0; --count) {
        std::size_t which = in.ConsumeIntegralInRange<std::size_t>(0, Answers.size() - 1);
        answers += Answers[which];
        final = final || which == Answers.size() - 1;
    }
    TimedInput input;
    std::vector<InputEvent> out;
    int firstMs = in.ConsumeIntegralInRange(0, 300);  // before, around and after the wait
    play(input, answers, in, firstMs, std::chrono::milliseconds(EscapeWait).count() - 1, out);
    require(out.empty());  // no answer is ever a key
    require(input.capabilities().answered == final);

    TimedInput typed;  // and whatever comes, whenever it comes
    std::string bytes = in.ConsumeRandomLengthString(512);
    std::vector<InputEvent> events;
    play(typed, bytes, in, in.ConsumeIntegralInRange(0, 300), 200, events);
    for (const InputEvent& event : events) {
        require(event.kind == InputEvent::Mouse ? event.text.empty() : isKeyText(event));
    }
}

// A screen drawn from the input with the console's own services: texts and boxes anywhere.
void drawScreen(FuzzedDataProvider& in) {
    console::resetScreen();
    console::setScreenMode();
    for (int count = in.ConsumeIntegralInRange(0, 8); count > 0; --count) {
        auto number = [&in](int low, int high) {
            return static_cast<float>(in.ConsumeIntegralInRange(low, high));
        };
        if (in.ConsumeBool()) {
            console::setTextColor(number(0, 15));
            console::locate(number(1, 30), number(1, 80));
            console::printText(in.ConsumeRandomLengthString(40), console::NoLineEnd);
        } else if (in.ConsumeBool()) {
            console::fillBox(number(-20, 660), number(-20, 500), number(-20, 660), number(-20, 500),
                             number(0, 15));
        } else {
            console::drawBox(number(-20, 660), number(-20, 500), number(-20, 660), number(-20, 500),
                             number(0, 15));
        }
    }
}

void checkPoints(const std::uint8_t* data, std::size_t size) {
    static const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    FuzzedDataProvider in(data, size);
    TerminalType type;
    type.mouse = in.ConsumeBool();
    constexpr ColorMode modes[] = {ColorMode::TrueColor, ColorMode::Ansi16, ColorMode::Ansi8,
                                   ColorMode::Monochrome};
    ColorMode colors = modes[in.ConsumeIntegralInRange(0, 3)];
    Capabilities answers;
    answers.kittyGraphics = in.ConsumeBool();
    answers.sixel = in.ConsumeBool();
    answers.pixelMouse = in.ConsumeBool();
    answers.kittyFrames = in.ConsumeBool();
    answers.cellWidth = in.ConsumeIntegralInRange(0, 400);
    answers.cellHeight = in.ConsumeIntegralInRange(0, 400);
    TerminalSize terminal{in.ConsumeIntegralInRange(0, 400), in.ConsumeIntegralInRange(0, 200),
                          in.ConsumeIntegralInRange(0, 70000), in.ConsumeIntegralInRange(0, 70000)};

    TerminalOutput output;
    output.enter(nowhere, type, colors, in.ConsumeBool());
    output.resized(terminal);
    output.adapt(answers);
    drawScreen(in);
    output.show(console::takeFrame(), false);
    // Clicks as the terminal reports them, in SGR's form with numbers of any length or in
    // X10's, read by the decoder: whatever it reports, the place is computed without overflow.
    for (int count = in.ConsumeIntegralInRange(1, 16); count > 0; --count) {
        std::string report;
        if (in.ConsumeBool()) {
            report = "\x1b[<0;" +
                     std::to_string(in.ConsumeIntegral<std::uint64_t>() >>
                                    in.ConsumeIntegralInRange(0, 63)) +
                     ';' +
                     std::to_string(in.ConsumeIntegral<std::uint64_t>() >>
                                    in.ConsumeIntegralInRange(0, 63)) +
                     'M';
        } else {
            report = "\x1b[M ";
            report += static_cast<char>(in.ConsumeIntegralInRange(33, 255));
            report += static_cast<char>(in.ConsumeIntegralInRange(33, 255));
        }
        KeyDecoder decoder;
        std::vector<InputEvent> events;
        decoder.feed(report, events);
        require(events.size() == 1 && events[0].kind == InputEvent::Mouse);
        const MouseReport& mouse = events[0].mouse;
        ScreenPoint point = output.pointAt(mouse.column, mouse.row);
        require(point.none() || (point.x < console::ScreenWidth && point.y >= 0 &&
                                 point.y < console::ScreenHeight));
        require(output.pointAt(mouse.column, mouse.row) == point);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    checkDecoder(data, size);
    checkAnswersInTime(data, size);
    // Showing a screen costs a hundred times what the rest does: one input in eight, chosen by
    // the first byte's top bits, so that the decoder keeps its pace.
    if (data[0] >= 0xE0) {
        checkPoints(data, size);
    }
    return 0;
}
