// What the presenter changes in the terminal while it runs, each change beside the bytes that
// undo it. One table lists the changes in the order they are made; putting the terminal back
// undoes what was made, the last made first, so restoring mirrors entering by construction.
#pragma once

#include <string>
#include <vector>

#include "console/terminal/cell_encoder.h"
#include "console/terminal/image_output.h"
#include "console/terminal/terminal_probe.h"

namespace console::terminal {

struct TerminalChange {
    bool wanted = false;
    std::string make;  // empty where what the frames write makes the change
    std::string undo;
};

// The table. A row is wanted when what is known of the terminal calls for it: before the probe
// has answered (`known` empty, no image) only the rows every terminal gets.
std::vector<TerminalChange> terminalChanges(ColorMode colors, const Capabilities& known,
                                            const ImageOutput& image);

// The changes made so far.
class TerminalChanges {
  public:
    // Makes each wanted row of `table` that is not made yet, in the table's order; returns the
    // bytes that make them. Rows are told apart by their place in the table.
    std::string make(const std::vector<TerminalChange>& table);

    // The bytes that undo every change made, the last made first.
    std::string undoBytes() const;

  private:
    std::vector<bool> made_;          // by row of the table
    std::vector<std::string> undos_;  // in the order made
};

}  // namespace console::terminal
