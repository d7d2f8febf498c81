// The screen as one pixel-exact image (sixel or kitty graphics), updated by the rectangle that
// changed.
#pragma once

#include <string>

#include "console/presenter.h"
#include "console/terminal/size_message.h"
#include "console/terminal/terminal_probe.h"
#include "console/terminal/tty_mode.h"

namespace console::terminal {

class ImageOutput {
  public:
    enum Kind { None, Sixel, Kitty };

    ImageOutput() = default;
    // The cell size comes from the terminal's answer, else from the pixel size it reports.
    ImageOutput(Kind kind, const Capabilities& capabilities, TerminalSize size);

    bool active() const { return kind_ != None; }
    Kind kind() const { return kind_; }

    // The character cells the image covers (80 × 30 while the cell size is not known).
    int columns() const;
    int rows() const;

    // The terminal size at which the image fits without scrolling: a sixel image that reaches
    // the last row scrolls the screen, so sixel needs one row more than the image covers.
    Requirement sizeNeeded() const;

    // Bytes that bring the image up to `frame`: all of it at first and after forget(), else
    // the frame's changed rectangle (rounded out to whole cells for sixel, whose images start
    // at a cell's corner and blank the rest of a cell they cover in part; for kitty as a frame
    // of the image where the terminal shows those, else the whole image again). Every frame
    // handed out in between must have come here, as the changed rectangle counts from the one
    // before.
    std::string update(const Frame& frame);
    void forget() { known_ = false; }

    // The terminal cell (from 0) of the image's top-left corner; the image is drawn anew.
    void place(int row, int column);
    int row() const { return row_; }
    int column() const { return column_; }
    // Pixels of one cell (at most MaxCellPixels), 0 when not known.
    int cellWidth() const { return cellWidth_; }
    int cellHeight() const { return cellHeight_; }

    // What takes the image away again: at the end, and before everything is drawn anew.
    std::string undoSequence() const;

  private:
    Kind kind_ = None;
    int cellWidth_ = 0;  // pixels, 0 when not known
    int cellHeight_ = 0;
    int row_ = 0;
    int column_ = 0;
    bool frames_ = false;  // kitty: the terminal shows updates sent as frames of the image
    bool known_ = false;
};

}  // namespace console::terminal
