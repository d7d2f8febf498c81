#include "console/terminal/terminal_output.h"

#include <algorithm>
#include <cstdlib>

namespace console::terminal {

Layout layoutFor(TerminalSize size, Requirement used) {
    Layout layout;
    Placement& at = layout.placement;
    at.terminalColumns = size.columns;
    at.row = size.rows >= TextRows ? (size.rows - TextRows) / 2 : 0;
    at.column = size.columns >= TextColumns ? (size.columns - TextColumns) / 2 : 0;
    at.rows = std::max(0, std::min(TextRows, size.rows));
    at.columns = std::max(0, std::min(TextColumns, size.columns));
    layout.fits = used.columns <= at.columns && used.rows <= at.rows;
    return layout;
}

void TerminalOutput::enter(int fd, const TerminalType& type, ColorMode colors, bool mouse) {
    screen_.fd = fd;
    screen_.type = type;
    screen_.colorMode = colors;
    screen_.mouse = mouse;
    screen_.size = terminalSize(fd);
    screen_.encoder = CellEncoder(colors, type.ecma48 ? std::string{} : type.cursorAddress);
    makeChanges(Capabilities{});
}

void TerminalOutput::adapt(const Capabilities& capabilities) {
    bool insideTmux = std::getenv("TMUX") != nullptr;
    // An image is in colour, which a monochrome form must not show.
    if (screen_.colorMode != ColorMode::Monochrome) {
        if (capabilities.kittyGraphics) {
            screen_.image = ImageOutput(ImageOutput::Kitty, capabilities, screen_.size);
        } else if (capabilities.sixel && !insideTmux) {
            screen_.image = ImageOutput(ImageOutput::Sixel, capabilities, screen_.size);
        }
    }
    makeChanges(capabilities);
}

void TerminalOutput::makeChanges(const Capabilities& known) {
    screen_.known = known;
    std::string bytes = screen_.changes.make(
        terminalChanges(screen_.type, screen_.colorMode, screen_.mouse, known, screen_.image));
    setRestoreBytes(screen_.changes.undoBytes());
    writeAll(screen_.fd, bytes);
}

void TerminalOutput::resized() {
    screen_.size = terminalSize(screen_.fd);
    screen_.redrawAll = true;
}

void TerminalOutput::reenter() {
    setRestoreBytes(screen_.changes.undoBytes());
    writeAll(screen_.fd, screen_.changes.redoBytes());
    resized();
}

bool TerminalOutput::fits(Requirement need) const {
    return screen_.size.columns >= need.columns && screen_.size.rows >= need.rows;
}

std::string TerminalOutput::clearScreen() const {
    if (!screen_.type.ecma48) {
        return screen_.type.clearScreen;
    }
    return screen_.colorMode == ColorMode::Monochrome ? "\x1b[2J" : "\x1b[0m\x1b[2J";
}

void TerminalOutput::showMessage(Requirement need) {
    std::vector<std::string> lines = sizeMessage(need, screen_.size.columns, screen_.size.rows);
    if (screen_.shown == Screen::Message && lines == screen_.message && !screen_.redrawAll) {
        return;
    }
    std::string out = screen_.image.undoSequence() + clearScreen();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += screen_.encoder.cursorTo(static_cast<int>(i), 0) + lines[i];
    }
    writeAll(screen_.fd, out);
    screen_.message = std::move(lines);
    screen_.shown = Screen::Message;
    screen_.redrawAll = false;
}

void TerminalOutput::show(const Frame& frame, bool synchronized) {
    if (!screen_.redrawAll && screen_.shownOnce && frame.version == screen_.shownVersion) {
        return;
    }
    screen_.shownVersion = frame.version;
    screen_.shownOnce = true;
    // The image where the terminal shows images and it fits, else cells, else the message.
    Requirement imageNeed = screen_.image.sizeNeeded();
    bool imageMode = screen_.image.active() && fits(imageNeed);
    CellPicture picture;
    Layout layout;
    if (imageMode) {
        int row = (screen_.size.rows - imageNeed.rows) / 2;
        int column = (screen_.size.columns - imageNeed.columns) / 2;
        if (screen_.shown != Screen::Image || row != screen_.image.row() ||
            column != screen_.image.column()) {
            screen_.redrawAll = true;
        }
        if (screen_.redrawAll) {
            screen_.image.place(row, column);
        }
    } else {
        picture = frameToCells(frame, screen_.colorMode == ColorMode::Monochrome);
        layout = layoutFor(screen_.size, Requirement{picture.usedColumns, picture.usedRows});
        if (!layout.fits) {
            showMessage(Requirement{picture.usedColumns, picture.usedRows});
            return;
        }
        if (screen_.shown != Screen::Cells || !(layout.placement == screen_.placement)) {
            screen_.redrawAll = true;
        }
    }
    std::string out;
    if (screen_.redrawAll) {
        out += screen_.image.undoSequence() + clearScreen();
        screen_.encoder.place(layout.placement);
        screen_.image.forget();
    }
    if (imageMode) {
        out += screen_.image.update(frame);
        screen_.shown = Screen::Image;
    } else {
        out += screen_.encoder.update(picture.cells);
        screen_.shown = Screen::Cells;
        screen_.placement = layout.placement;
        screen_.points = picture.points;
    }
    if (synchronized && !out.empty()) {
        out = "\x1b[?2026h" + out + "\x1b[?2026l";
    }
    writeAll(screen_.fd, out);
    screen_.redrawAll = false;
}

ScreenPoint TerminalOutput::pointAt(int column, int row) const {
    if (screen_.shown == Screen::Image) {
        const ImageOutput& image = screen_.image;
        int width = image.cellWidth(), height = image.cellHeight();
        int x = (column - 1 - image.column()) * width + width / 2;
        int y = (row - 1 - image.row()) * height + height / 2;
        if (width == 0 || x < 0 || y < 0 || x >= ScreenWidth || y >= ScreenHeight) {
            return {};
        }
        return ScreenPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    }
    if (screen_.shown != Screen::Cells) {
        return {};
    }
    const Placement& at = screen_.placement;
    int r = row - 1 - at.row, c = column - 1 - at.column;
    if (r < 0 || c < 0 || r >= at.rows || c >= at.columns) {
        return {};
    }
    return screen_.points[static_cast<std::size_t>(r * TextColumns + c)];
}

}  // namespace console::terminal
