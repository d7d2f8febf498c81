#include "console/terminal/terminal_output.h"

#include <algorithm>
#include <cstdlib>

namespace console::terminal {

// Halves the spare room: 100 by 40 puts the 80 by 30 cells at column 10, row 5. On 60 by 25 they
// start at 0, 0 and are cut to 60 by 25, which fits while the cells in use stay within that.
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
    // A terminal that answers for the bright palette slots has them, whatever terminfo says
    // (Debian's xterm runs as "xterm", an entry of 8 colours).
    if (screen_.colorMode == ColorMode::Ansi8 && capabilities.paletteAnswered(8, 15)) {
        screen_.colorMode = ColorMode::Ansi16;
        screen_.encoder = CellEncoder(ColorMode::Ansi16);
    }
    // An image is in colour, which a monochrome form must not show; a multiplexer shows no
    // sixel. Where clicks are read, a click must land on the pixel under the pointer: on an
    // image only mouse reports in pixels tell it (a character cell covers parts of two board
    // rows), else the cells are shown, where each board cell has cells of its own.
    if (screen_.colorMode != ColorMode::Monochrome) {
        ImageOutput image;
        if (capabilities.kittyGraphics) {
            image = ImageOutput(ImageOutput::Kitty, capabilities, screen_.size);
        } else if (capabilities.sixel && !screen_.type.multiplexer) {
            image = ImageOutput(ImageOutput::Sixel, capabilities, screen_.size);
        }
        bool clicks = screen_.mouse && screen_.type.mouse;
        if (!clicks || pixelMouse(screen_.type, screen_.mouse, capabilities, image)) {
            screen_.image = image;
        }
    }
    screen_.pixelMouse = pixelMouse(screen_.type, screen_.mouse, capabilities, screen_.image);
    makeChanges(capabilities);
}

void TerminalOutput::makeChanges(const Capabilities& known) {
    screen_.known = known;
    // Rows already made are skipped, so the call from adapt() returns only what the answers added.
    std::string bytes = screen_.changes.make(
        terminalChanges(screen_.type, screen_.colorMode, screen_.mouse, known, screen_.image));
    // Set before the write, so that a run ending between the two still restores the terminal.
    setRestoreBytes(screen_.changes.undoBytes());
    writeAll(screen_.fd, bytes);
}

void TerminalOutput::resized() {
    resized(terminalSize(screen_.fd));
}

void TerminalOutput::resized(TerminalSize size) {
    screen_.size = size;
    screen_.redrawAll = true;
}

void TerminalOutput::reenter() {
    screen_.noticeShown.clear();  // a title shown was put back with the rest
    screen_.noticeInTitle = false;
    screen_.noticeShownRow = -1;
    // These bytes hold no title restore: the title was popped already, and a second pop would take
    // another off the stack.
    setRestoreBytes(screen_.changes.undoBytes());
    writeAll(screen_.fd, screen_.changes.redoBytes());
    resized();
}

bool TerminalOutput::fits(Requirement need) const {
    return screen_.size.columns >= need.columns && screen_.size.rows >= need.rows;
}

std::string TerminalOutput::plainColors() const {
    return screen_.colorMode == ColorMode::Monochrome ? "" : "\x1b[0m";
}

std::string TerminalOutput::clearScreen() const {
    if (!screen_.type.ecma48) {
        return screen_.type.clearScreen;
    }
    // Colours are reset first because an erase can fill with the current background.
    return plainColors() + "\x1b[2J";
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
    screen_.noticeShownRow = -1;  // cleared with the rest; the message says how to quit
    screen_.message = std::move(lines);
    screen_.shown = Screen::Message;
    screen_.redrawAll = false;
}

void TerminalOutput::notice(const std::string& text) {
    screen_.notice = text;
}

// The free row below the picture (or the image), else the terminal's last row where what the
// picture shows does not reach it; -1 when there is none.
int TerminalOutput::noticeRow() const {
    int rows = screen_.size.rows;
    if (screen_.shown == Screen::Image) {
        int below = screen_.image.row() + screen_.image.rows();
        return below < rows ? below : -1;
    }
    if (screen_.shown != Screen::Cells) {
        return -1;  // the size message says how to quit
    }
    // On 40 rows the picture covers rows 5 to 34, so the notice takes row 35. On 30 rows none is
    // free, and row 29 serves only while the picture uses fewer than 30.
    const Placement& at = screen_.placement;
    if (at.row + at.rows < rows) {
        return at.row + at.rows;
    }
    return screen_.usedRows < at.rows ? rows - 1 : -1;
}

// The row the notice is shown on as it was: the picture's cells there, else blank.
std::string TerminalOutput::takeNoticeRowBack() {
    int row = screen_.noticeShownRow;
    screen_.noticeShownRow = -1;
    screen_.noticeShown.clear();
    if (screen_.encoder.holdsRow(row) && screen_.shown == Screen::Cells) {
        return screen_.encoder.rewriteRow(row);
    }
    // This row is written past the encoder, so it is told that the cursor and colours may not be
    // where it left them.
    screen_.encoder.wroteElsewhere();
    return screen_.encoder.cursorTo(row, 0) + plainColors() + "\x1b[2K";
}

// What takes the notice shown away and shows the one wanted.
std::string TerminalOutput::noticeBytes() {
    std::string out;
    int row = screen_.notice.empty() ? -1 : noticeRow();
    // The title is the fallback when no row is free; the size message needs no notice, as it says
    // how to quit itself.
    bool inTitle = !screen_.notice.empty() && row < 0 && screen_.shown != Screen::Message &&
                   screen_.known.titleStack && !screen_.type.multiplexer;
    if (screen_.notice == screen_.noticeShown && row == screen_.noticeShownRow &&
        inTitle == screen_.noticeInTitle) {
        return out;
    }
    if (screen_.noticeShownRow >= 0) {
        out += takeNoticeRowBack();
    }
    // Popped even when another title follows, so that the stack stays at most one push deep.
    if (screen_.noticeInTitle) {
        out += "\x1b[23;0t";  // the title as it was
    }
    if (row >= 0) {
        const Placement& at = screen_.placement;
        int width = screen_.shown == Screen::Image ? screen_.image.columns() : at.columns;
        int left = screen_.shown == Screen::Image ? screen_.image.column() : at.column;
        // One byte is taken as one column, so the cut and the centring hold for ASCII text.
        std::string text = screen_.notice.substr(
            0, static_cast<std::size_t>(std::max(0, screen_.size.columns - 1)));
        // Centred on the picture: 20 characters over 80 columns that start at 10 begin at 40. The
        // next step pulls a long text back: 95 characters on 100 columns would begin at 10 and run
        // over the edge, so they begin at 5.
        left += std::max(0, (width - static_cast<int>(text.size())) / 2);
        left = std::min(left, screen_.size.columns - static_cast<int>(text.size()));
        out += screen_.encoder.cursorTo(row, std::max(0, left)) + plainColors() + text;
        screen_.encoder.wroteElsewhere();
    } else if (inTitle) {
        out += "\x1b[22;0t\x1b]2;" + screen_.notice + "\x1b\\";
    }
    // A title shown is put back however the run ends.
    setRestoreBytes((inTitle ? "\x1b[23;0t" : "") + screen_.changes.undoBytes());
    screen_.noticeShown = screen_.notice;
    screen_.noticeShownRow = row;
    screen_.noticeInTitle = inTitle;
    return out;
}

void TerminalOutput::show(const Frame& frame, bool synchronized) {
    if (!screen_.redrawAll && screen_.shownOnce && frame.version == screen_.shownVersion) {
        if (screen_.type.ecma48) {
            writeAll(screen_.fd, noticeBytes());
        }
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
        screen_.noticeShownRow = -1;  // cleared with the rest
        screen_.noticeShown.clear();
    }
    if (imageMode) {
        out += screen_.image.update(frame);
        screen_.shown = Screen::Image;
    } else {
        // The cells change under a notice among them: the row is the picture's again first.
        if (screen_.noticeShownRow >= 0 && screen_.encoder.holdsRow(screen_.noticeShownRow)) {
            out += takeNoticeRowBack();
        }
        out += screen_.encoder.update(picture.cells);
        screen_.shown = Screen::Cells;
        screen_.placement = layout.placement;
        screen_.points = picture.points;
        screen_.usedRows = picture.usedRows;
    }
    if (screen_.type.ecma48) {
        out += noticeBytes();
    }
    if (synchronized && !out.empty()) {
        out = "\x1b[?2026h" + out + "\x1b[?2026l";
    }
    writeAll(screen_.fd, out);
    screen_.redrawAll = false;
}

ScreenPoint TerminalOutput::pointAt(int column, int row) const {
    if (!screen_.pixelMouse) {
        return pointAtCell(column, row);
    }
    // Pixels from 1 across the terminal's cells, which start at the image's corner.
    const ImageOutput& image = screen_.image;
    int width = image.cellWidth(), height = image.cellHeight();
    // Without the image, pixels are turned into a cell: with cells of 8 by 16, pixel (17, 33) is
    // cell (3, 3). Values below 1 are refused first, as division rounds toward zero and would make
    // 0 cell 1.
    if (screen_.shown != Screen::Image) {
        return column < 1 || row < 1
                   ? ScreenPoint{}
                   : pointAtCell((column - 1) / width + 1, (row - 1) / height + 1);
    }
    // An image at column 10 with cells 8 wide starts at pixel 81, which gives x = 0.
    int x = column - 1 - image.column() * width, y = row - 1 - image.row() * height;
    if (x < 0 || y < 0 || x >= ScreenWidth || y >= ScreenHeight) {
        return {};
    }
    return ScreenPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

ScreenPoint TerminalOutput::pointAtCell(int column, int row) const {
    if (screen_.shown != Screen::Cells) {  // an image is shown only with reports in pixels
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
