#include "console/terminal/terminal_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console::terminal {
namespace {

// The bytes written on entering (the modes first, then what the probe's answers allow) and the
// bytes that put the terminal back after each step, for what terminals answer.
TEST(TerminalChanges, PuttingBackUndoesWhatWasMadeLastMadeFirst) {
    const std::string modes = "\x1b[?1049h\x1b[?25l\x1b[?7l";
    const std::string undoModes = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
    const std::string paletteReset = "\x1b]104\x1b\\";
    Capabilities palette;
    palette.palette = true;
    Capabilities sixel;
    sixel.sixel = true;
    Capabilities kitty;
    kitty.kittyGraphics = kitty.synchronizedOutput = kitty.palette = true;
    struct Case {
        const char* name;
        ColorMode colors;
        Capabilities known;
        ImageOutput::Kind image;
        bool setsPalette;
        std::string undo;
    };
    const std::vector<Case> cases = {
        {"a plain terminal", ColorMode::Ansi16, {}, ImageOutput::None, false, undoModes},
        {"16 colours, palette settable", ColorMode::Ansi16, palette, ImageOutput::None, true,
         paletteReset + undoModes},
        {"24-bit colour leaves the palette", ColorMode::TrueColor, palette, ImageOutput::None,
         false, undoModes},
        {"a sixel image goes with the alternate screen", ColorMode::Ansi16, sixel,
         ImageOutput::Sixel, false, undoModes},
        {"kitty image, synchronized output, palette", ColorMode::Ansi16, kitty, ImageOutput::Kitty,
         true, "\x1b[?2026l\x1b_Ga=d,d=I,q=2,i=7\x1b\\" + paletteReset + undoModes},
    };
    for (const Case& c : cases) {
        TerminalChanges changes;
        EXPECT_EQ(changes.make(terminalChanges(c.colors, Capabilities{}, ImageOutput{})), modes)
            << c.name;
        EXPECT_EQ(changes.undoBytes(), undoModes) << c.name;

        ImageOutput image;
        if (c.image != ImageOutput::None) {
            image = ImageOutput(c.image, c.known, TerminalSize{100, 40, 800, 640});
        }
        std::string probed = changes.make(terminalChanges(c.colors, c.known, image));
        if (c.setsPalette) {  // VGA brown (6) goes into ANSI slot 3
            EXPECT_EQ(probed.rfind("\x1b]4;0;rgb:00/00/00\x1b\\\x1b]4;4;rgb:00/00/aa\x1b\\", 0), 0u)
                << c.name;
            EXPECT_NE(probed.find("\x1b]4;3;rgb:aa/55/00\x1b\\"), std::string::npos) << c.name;
        } else {
            EXPECT_EQ(probed, "") << c.name;  // the modes are not written twice
        }
        EXPECT_EQ(changes.undoBytes(), c.undo) << c.name;
    }
}

}  // namespace
}  // namespace console::terminal
