#include "console/terminal/terminal_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal/terminal_type.h"

namespace console::terminal {
namespace {

// The bytes written on entering (the modes first, then what the probe's answers allow), the
// bytes that put the terminal back after each step, and those that enter again after a stop,
// for what terminals answer.
TEST(TerminalChanges, PuttingBackUndoesWhatWasMadeLastMadeFirst) {
    const std::string modes = "\x1b[?1049h\x1b[?25l\x1b[?7l";
    const std::string mouseOn = "\x1b[?1000h\x1b[?1006h";
    // What the game drew is cleared before leaving the alternate screen: a terminal may ignore it.
    const std::string undoModes = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[H\x1b[2J\x1b[?1049l";
    const std::string mouseOff = "\x1b[?1006l\x1b[?1000l";
    // The colours xterm answers for its slots; each is set back to what it answered.
    const char* xtermColors[16] = {
        "rgb:0000/0000/0000", "rgb:cdcd/0000/0000", "rgb:0000/cdcd/0000", "rgb:cdcd/cdcd/0000",
        "rgb:0000/0000/eeee", "rgb:cdcd/0000/cdcd", "rgb:0000/cdcd/cdcd", "rgb:e5e5/e5e5/e5e5",
        "rgb:7f7f/7f7f/7f7f", "rgb:ffff/0000/0000", "rgb:0000/ffff/0000", "rgb:ffff/ffff/0000",
        "rgb:5c5c/5c5c/ffff", "rgb:ffff/0000/ffff", "rgb:0000/ffff/ffff", "rgb:ffff/ffff/ffff"};
    auto setBack = [&](int slots) {
        std::string out;
        for (int slot = 0; slot < slots; ++slot) {
            out += "\x1b]4;" + std::to_string(slot) + ';' + xtermColors[slot] + "\x1b\\";
        }
        return out;
    };
    Capabilities palette;
    for (int slot = 0; slot < 16; ++slot) {
        palette.palette[static_cast<std::size_t>(slot)] = xtermColors[slot];
    }
    Capabilities sixel;
    sixel.sixel = true;
    Capabilities kitty = palette;
    kitty.kittyGraphics = kitty.synchronizedOutput = kitty.pixelMouse = true;
    struct Case {
        const char* name;
        ColorMode colors;
        Capabilities known;
        ImageOutput::Kind image;
        bool setsPalette;
        std::string undo;
    };
    const std::vector<Case> cases = {
        {"a plain terminal", ColorMode::Ansi16, {}, ImageOutput::None, false, mouseOff + undoModes},
        {"16 colours, palette settable", ColorMode::Ansi16, palette, ImageOutput::None, true,
         setBack(16) + mouseOff + undoModes},
        {"8 colours: only their slots", ColorMode::Ansi8, palette, ImageOutput::None, true,
         setBack(8) + mouseOff + undoModes},
        {"24-bit colour leaves the palette", ColorMode::TrueColor, palette, ImageOutput::None,
         false, mouseOff + undoModes},
        {"a sixel image goes with the alternate screen", ColorMode::Ansi16, sixel,
         ImageOutput::Sixel, false, mouseOff + undoModes},
        {"kitty image, synchronized output, palette, clicks in pixels", ColorMode::Ansi16, kitty,
         ImageOutput::Kitty, true,
         "\x1b[?2026l\x1b_Ga=d,d=I,q=2,i=7\x1b\\\x1b[?1016l" + setBack(16) + mouseOff + undoModes},
    };
    const TerminalType xterm;  // the defaults: what an xterm-compatible terminal takes
    for (const Case& c : cases) {
        TerminalChanges changes;
        EXPECT_EQ(
            changes.make(terminalChanges(xterm, c.colors, true, Capabilities{}, ImageOutput{})),
            modes + mouseOn)
            << c.name;
        EXPECT_EQ(changes.undoBytes(), mouseOff + undoModes) << c.name;

        ImageOutput image;
        if (c.image != ImageOutput::None) {
            image = ImageOutput(c.image, c.known, TerminalSize{100, 40, 800, 640});
        }
        std::string probed = changes.make(terminalChanges(xterm, c.colors, true, c.known, image));
        if (c.setsPalette) {  // VGA brown (6) goes into ANSI slot 3
            EXPECT_EQ(probed.rfind("\x1b]4;0;rgb:00/00/00\x1b\\\x1b]4;4;rgb:00/00/aa\x1b\\", 0), 0u)
                << c.name;
            EXPECT_NE(probed.find("\x1b]4;3;rgb:aa/55/00\x1b\\"), std::string::npos) << c.name;
            // Bright slots only where the cells use them.
            EXPECT_EQ(probed.find("\x1b]4;9;") != std::string::npos, c.colors == ColorMode::Ansi16)
                << c.name;
        } else {
            EXPECT_EQ(probed, "") << c.name;  // the modes are not written twice
        }
        EXPECT_EQ(changes.undoBytes(), c.undo) << c.name;
        EXPECT_EQ(changes.redoBytes(), modes + mouseOn + probed) << c.name;
    }
}

// What other terminals take: no mouse reports where keys do not come from the terminal; a
// terminal without the alternate screen, a hidden cursor or a way to stop autowrap has the
// screen cleared at the end instead; a monochrome form writes no colour.
TEST(TerminalChanges, TakeWhatTheTerminalHas) {
    TerminalType plain;
    plain.enterAlternate = plain.leaveAlternate = plain.hideCursor = plain.showCursor = "";
    plain.autowrapOff = plain.autowrapOn = "";
    plain.mouse = false;
    struct Case {
        const char* name;
        TerminalType type;
        ColorMode colors;
        bool mouse;
        std::string make, undo;
    };
    const std::vector<Case> cases = {
        {"keys from standard input: no mouse", TerminalType{}, ColorMode::TrueColor, false,
         "\x1b[?1049h\x1b[?25l\x1b[?7l", "\x1b[0m\x1b[?7h\x1b[?25h\x1b[H\x1b[2J\x1b[?1049l"},
        {"monochrome", TerminalType{}, ColorMode::Monochrome, false, "\x1b[?1049h\x1b[?25l\x1b[?7l",
         "\x1b[?7h\x1b[?25h\x1b[H\x1b[2J\x1b[?1049l"},
        {"none of those modes", plain, ColorMode::Monochrome, true, "", "\x1b[H\x1b[2J"},
    };
    for (const Case& c : cases) {
        TerminalChanges changes;
        EXPECT_EQ(changes.make(terminalChanges(c.type, c.colors, c.mouse, {}, ImageOutput{})),
                  c.make)
            << c.name;
        EXPECT_EQ(changes.undoBytes(), c.undo) << c.name;
    }
}

// The terminal's abilities come from Debian's terminfo entries (ncurses-base).
TEST(TerminalType, ComesFromTerminfo) {
    struct Case {
        const char* term;
        const char* colorTerm;
        const char* noColor;
        bool lines;  // it cannot place the cursor: the game plays in lines
        ColorMode colors;
        bool alternate;
        bool mouse;
    };
    const std::vector<Case> cases = {
        {"xterm-256color", nullptr, nullptr, false, ColorMode::Ansi16, true, true},
        {"xterm-256color", "truecolor", nullptr, false, ColorMode::TrueColor, true, true},
        {"xterm-256color", "truecolor", "1", false, ColorMode::Monochrome, true, true},
        {"xterm-256color", nullptr, "", false, ColorMode::Ansi16, true, true},  // empty: not set
        {"xterm", nullptr, nullptr, false, ColorMode::Ansi8, true, true},
        // Its setaf is "\E[38;5;%p1%dm": colour all the same.
        {"rxvt-unicode-256color", nullptr, nullptr, false, ColorMode::Ansi16, true, true},
        {"tmux-256color", nullptr, nullptr, false, ColorMode::Ansi16, true, true},
        {"vt100", nullptr, nullptr, false, ColorMode::Monochrome, false, false},
        {"linux", "24bit", nullptr, false, ColorMode::TrueColor, false, true},
        {"no-such-terminal-anywhere", nullptr, nullptr, false, ColorMode::Ansi16, true, true},
        {"dumb", nullptr, nullptr, true, ColorMode::Monochrome, false, false},
        {"", nullptr, nullptr, true, ColorMode::Monochrome, false, false},
    };
    for (const Case& c : cases) {
        TerminalType type = readTerminalType(c.term, c.colorTerm, -1);
        EXPECT_EQ(!type.placesCursor, c.lines) << c.term;
        if (c.lines) {
            continue;
        }
        EXPECT_TRUE(type.ecma48) << c.term;
        EXPECT_EQ(colorModeFor(type, c.noColor), c.colors) << c.term;
        EXPECT_EQ(!type.enterAlternate.empty(), c.alternate) << c.term;
        EXPECT_EQ(type.mouse, c.mouse) << c.term;
    }
    // A terminal whose cursor addressing is not ECMA-48's gets terminfo's own, and no colour.
    TerminalType vt52 = readTerminalType("vt52", nullptr, -1);
    EXPECT_FALSE(vt52.ecma48);
    EXPECT_EQ(cursorTo(vt52.cursorAddress, 4, 9), "\x1bY$)");
    EXPECT_EQ(colorModeFor(vt52, nullptr), ColorMode::Monochrome);
}

// tmux and screen take an APC string they do not pass on for the pane's title.
TEST(TerminalType, KnowsAMultiplexer) {
    struct Case {
        const char* term;
        const char* tmux;
        const char* sty;
        bool inside;
    };
    const std::vector<Case> cases = {
        {"xterm-256color", nullptr, nullptr, false},
        {"xterm-256color", "/tmp/tmux-1000/default,123,0", nullptr, true},
        {"xterm-256color", nullptr, "123.pts-1.host", true},
        {"xterm-256color", "", "", false},
        {"screen.xterm-256color", nullptr, nullptr, true},
        {"tmux-256color", nullptr, nullptr, true},
        {nullptr, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(insideMultiplexer(c.term, c.tmux, c.sty), c.inside)
            << (c.term ? c.term : "no TERM") << " " << (c.tmux ? c.tmux : "") << " "
            << (c.sty ? c.sty : "");
    }
}

}  // namespace
}  // namespace console::terminal
