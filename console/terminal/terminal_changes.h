// What the presenter changes in the terminal while it runs, each change beside the bytes that
// undo it. One table lists the changes in the order they are made; putting the terminal back
// undoes what was made, the last made first, so restoring mirrors entering by construction,
// and entering again after a stop makes the same changes in the same order.
#pragma once

#include <string>
#include <vector>

#include "console/terminal/cell_encoder.h"
#include "console/terminal/image_output.h"
#include "console/terminal/terminal_probe.h"
#include "console/terminal/terminal_type.h"

namespace console::terminal {

struct TerminalChange {
    bool wanted = false;
    std::string make;  // empty where what the frames write makes the change
    std::string undo;
};

// The table for a terminal of `type` shown in `colors`, with mouse reports asked for when
// `mouse` and the type reports the mouse. A row is wanted when what is known of the terminal
// calls for it: before the probe has answered (`known` empty, no image) only the rows every
// such terminal gets.
std::vector<TerminalChange> terminalChanges(const TerminalType& type, ColorMode colors, bool mouse,
                                            const Capabilities& known, const ImageOutput& image);

// Whether mouse reports are asked for in pixels (mode 1016): for an image of a known cell size,
// where the terminal knows the mode.
bool pixelMouse(const TerminalType& type, bool mouse, const Capabilities& known,
                const ImageOutput& image);

// The changes made so far.
class TerminalChanges {
  public:
    // Makes each wanted row of `table` that is not made yet, in the table's order; returns the
    // bytes that make them. Rows are told apart by their place in the table.
    std::string make(const std::vector<TerminalChange>& table);

    // The bytes that undo every change made, the last made first.
    std::string undoBytes() const;

    // The bytes that make every change made again, in the order they were made.
    std::string redoBytes() const;

  private:
    std::vector<bool> made_;          // by row of the table
    std::vector<std::string> makes_;  // in the order made
    std::vector<std::string> undos_;
};

}  // namespace console::terminal
