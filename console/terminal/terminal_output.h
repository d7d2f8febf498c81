// What the terminal shows: the screen in cells, or as an image where the terminal shows images
// and it fits, or the size message; and the changes made to the terminal to show it, kept ready
// to be undone from anywhere.
#pragma once

#include <cstdint>

#include "console/presenter.h"
#include "console/terminal/cell_encoder.h"
#include "console/terminal/image_output.h"
#include "console/terminal/size_message.h"
#include "console/terminal/terminal_changes.h"
#include "console/terminal/terminal_probe.h"
#include "console/terminal/tty_mode.h"

namespace console::terminal {

class TerminalOutput {
  public:
    int fd() const { return screen_.fd; }

    // Notes the terminal's size and colours and makes the changes every terminal gets.
    void enter();

    // Once the probe is over: the image form the terminal can show, and the changes it allows.
    void adapt(const Capabilities& capabilities);

    // The terminal changed size: its size is read again and everything drawn again.
    void resized();

    // Brings the terminal up to `frame` in one write, inside synchronized output when
    // `synchronized`; writes nothing when the terminal shows it already.
    void show(const Frame& frame, bool synchronized);

  private:
    // Makes the wanted changes not made yet; the restore bytes are set before they are written.
    void makeChanges(const Capabilities& known);
    bool fits(Requirement need) const;

    struct Screen {
        int fd = 1;
        ColorMode colorMode = ColorMode::Ansi16;
        CellEncoder encoder{ColorMode::Ansi16};
        ImageOutput image;  // kind None: cells only
        TerminalSize size;
        bool redrawAll = true;
        bool showingSizeMessage = false;
        std::uint64_t shownVersion = 0;
        bool shownOnce = false;
        TerminalChanges changes;
    };
    Screen screen_;
};

}  // namespace console::terminal
