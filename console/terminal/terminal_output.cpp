#include "console/terminal/terminal_output.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "console/terminal/frame_cells.h"

namespace console::terminal {

namespace {

ColorMode colorModeFromEnvironment() {
    const char* announced = std::getenv("COLORTERM");
    std::string_view value = announced ? announced : "";
    return value == "truecolor" || value == "24bit" ? ColorMode::TrueColor : ColorMode::Ansi16;
}

}  // namespace

void TerminalOutput::enter() {
    screen_.size = terminalSize(screen_.fd);
    screen_.colorMode = colorModeFromEnvironment();
    screen_.encoder = CellEncoder(screen_.colorMode);
    makeChanges(Capabilities{});
}

void TerminalOutput::adapt(const Capabilities& capabilities) {
    bool insideTmux = std::getenv("TMUX") != nullptr;
    if (capabilities.kittyGraphics) {
        screen_.image = ImageOutput(ImageOutput::Kitty, capabilities, screen_.size);
    } else if (capabilities.sixel && !insideTmux) {
        screen_.image = ImageOutput(ImageOutput::Sixel, capabilities, screen_.size);
    }
    makeChanges(capabilities);
}

void TerminalOutput::makeChanges(const Capabilities& known) {
    std::string bytes =
        screen_.changes.make(terminalChanges(screen_.colorMode, known, screen_.image));
    setRestoreBytes(screen_.changes.undoBytes());
    writeAll(screen_.fd, bytes);
}

void TerminalOutput::resized() {
    screen_.size = terminalSize(screen_.fd);
    screen_.redrawAll = true;
}

bool TerminalOutput::fits(Requirement need) const {
    return screen_.size.columns >= need.columns && screen_.size.rows >= need.rows;
}

void TerminalOutput::show(const Frame& frame, bool synchronized) {
    // The image where the terminal shows images and it fits, else cells, else the message.
    bool imageMode = screen_.image.active() && fits(screen_.image.sizeNeeded());
    if (!fits(Requirement{})) {
        if (screen_.redrawAll || !screen_.showingSizeMessage) {
            writeAll(screen_.fd,
                     sizeMessage(Requirement{}, screen_.size.columns, screen_.size.rows));
            screen_.showingSizeMessage = true;
            screen_.redrawAll = false;
        }
        return;
    }
    if (screen_.showingSizeMessage) {
        screen_.showingSizeMessage = false;
        screen_.redrawAll = true;
    }
    if (!screen_.redrawAll && screen_.shownOnce && frame.version == screen_.shownVersion) {
        return;
    }
    std::string out;
    if (screen_.redrawAll) {
        out += screen_.image.undoSequence() + "\x1b[0m\x1b[2J";
        screen_.encoder.forget();
        screen_.image.forget();
    }
    if (imageMode) {
        out += screen_.image.update(frame);
    } else {
        out += screen_.encoder.update(frameToCells(frame));
    }
    if (synchronized && !out.empty()) {
        out = "\x1b[?2026h" + out + "\x1b[?2026l";
    }
    writeAll(screen_.fd, out);
    screen_.redrawAll = false;
    screen_.shownVersion = frame.version;
    screen_.shownOnce = true;
}

}  // namespace console::terminal
