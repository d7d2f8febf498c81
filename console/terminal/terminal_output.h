// What the terminal shows: the screen in cells, centred, or as an image where the terminal shows
// images and it fits, or the size message where what the screen shows does not fit; and the
// changes made to the terminal to show it, kept ready to be undone from anywhere.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/presenter.h"
#include "console/terminal/cell_encoder.h"
#include "console/terminal/frame_cells.h"
#include "console/terminal/image_output.h"
#include "console/terminal/terminal_changes.h"
#include "console/terminal/terminal_probe.h"
#include "console/terminal/terminal_type.h"
#include "console/terminal/tty_mode.h"

namespace console::terminal {

// Where the 80 × 30 cells go on a terminal of `size` when what they show reaches `used` (past
// its rightmost column and lowest row): centred in each direction where the terminal has room
// for all 80 or 30, else from its first column or row. `fits` when all that is used is shown.
struct Layout {
    Placement placement;
    bool fits = false;
};
Layout layoutFor(TerminalSize size, Requirement used);

class TerminalOutput {
  public:
    // Shows on `fd` a terminal of `type` in `colors`; mouse reports are asked for when `mouse`.
    // Notes the terminal's size and makes the changes every such terminal gets.
    void enter(int fd, const TerminalType& type, ColorMode colors, bool mouse);

    int fd() const { return screen_.fd; }

    // Once the probe is over: the colours and the image form the terminal can show, and the
    // changes it allows.
    void adapt(const Capabilities& capabilities);

    // The terminal changed size: its size is read again (or is `size`) and everything drawn
    // again.
    void resized();
    void resized(TerminalSize size);

    // After a stop, the terminal put back meanwhile: the changes made again, the size read
    // again and everything drawn again.
    void reenter();

    // Brings the terminal up to `frame` in one write, inside synchronized output when
    // `synchronized`; writes nothing when the terminal shows it already.
    void show(const Frame& frame, bool synchronized);

    // A line shown where the picture leaves room (a free row below it, else the terminal's
    // title where the terminal keeps a stack of titles and is not a multiplexer's); empty to
    // take it away again. Shown by the next show().
    void notice(const std::string& text);

    // The screen pixel a mouse report at (column, row) points at: terminal cells from 1, or
    // pixels from 1 once the terminal reports pixels (see pixelMouse). None where it shows
    // nothing of the screen (outside it, or the size message).
    ScreenPoint pointAt(int column, int row) const;

  private:
    void makeChanges(const Capabilities& known);
    bool fits(Requirement need) const;
    std::string plainColors() const;  // the terminal's own colours, where colours are written
    std::string clearScreen() const;
    void showMessage(Requirement need);
    ScreenPoint pointAtCell(int column, int row) const;
    int noticeRow() const;
    std::string noticeBytes();
    std::string takeNoticeRowBack();

    struct Screen {
        int fd = 1;
        TerminalType type;
        ColorMode colorMode = ColorMode::Ansi16;
        bool mouse = false;
        CellEncoder encoder{ColorMode::Ansi16};
        ImageOutput image;  // kind None: cells only
        TerminalSize size;
        bool redrawAll = true;
        std::uint64_t shownVersion = 0;
        bool shownOnce = false;
        TerminalChanges changes;
        Capabilities known;
        // What is on display: the cells (where, and the pixel each stands for), the image, or
        // the size message (its lines).
        enum Shown { Nothing, Cells, Image, Message };
        Shown shown = Nothing;
        Placement placement;
        std::array<ScreenPoint, TextColumns * TextRows> points{};
        int usedRows = 0;  // of the cells shown
        std::vector<std::string> message;
        bool pixelMouse = false;  // mouse reports are in pixels (mode 1016)
        // The notice wanted, and where it is shown: a terminal row, or the title.
        std::string notice;
        std::string noticeShown;
        int noticeShownRow = -1;
        bool noticeInTitle = false;
    };
    Screen screen_;
};

}  // namespace console::terminal
