#include "console/terminal/image_output.h"

#include <algorithm>

#include "console/terminal/kitty_encoder.h"
#include "console/terminal/sixel_encoder.h"

namespace console::terminal {

namespace {

int cellsFor(int pixels, int cell) {
    // Rounds up, so a partly covered cell counts: 640 pixels in cells of 9 take (640 + 8) / 9 =
    // 72.
    return cell > 0 ? (pixels + cell - 1) / cell : 0;
}

}  // namespace

ImageOutput::ImageOutput(Kind kind, const Capabilities& capabilities, TerminalSize size)
    : kind_(kind),
      cellWidth_(capabilities.cellWidth),
      cellHeight_(capabilities.cellHeight),
      frames_(capabilities.kittyFrames) {
    if (!plausibleCell(cellWidth_, cellHeight_) && size.columns > 0 && size.rows > 0) {
        cellWidth_ = size.pixelWidth / size.columns;
        cellHeight_ = size.pixelHeight / size.rows;
    }
    if (!plausibleCell(cellWidth_, cellHeight_)) {
        cellWidth_ = cellHeight_ = 0;
    }
}

int ImageOutput::columns() const {
    return cellWidth_ ? cellsFor(ScreenWidth, cellWidth_) : TextColumns;
}

int ImageOutput::rows() const {
    return cellHeight_ ? cellsFor(ScreenHeight, cellHeight_) : TextRows;
}

Requirement ImageOutput::sizeNeeded() const {
    return Requirement{columns(), kind_ == Sixel ? rows() + 1 : rows()};
}

std::string ImageOutput::update(const Frame& frame) {
    // The frame tells what changed since the one before it, which this image was brought up to.
    Rect box = known_ ? frame.changed : WholeScreen;
    if (box.empty()) {
        return {};
    }
    std::string out;
    if (kind_ == Kitty) {
        out = known_ && frames_
                  ? kittyUpdateRect(frame, box)
                  : "\x1b[" + std::to_string(row_ + 1) + ';' + std::to_string(column_ + 1) + 'H' +
                        kittyDelete() + kittyShowScreen(frame);
    } else if (kind_ == Sixel) {
        if (cellWidth_ == 0) {
            box = WholeScreen;
        }
        // Whole cells: mlterm blanks the rest of a cell an image covers only in part.
        int column = cellWidth_ ? box.left / cellWidth_ : 0;
        int row = cellHeight_ ? box.top / cellHeight_ : 0;
        if (cellWidth_) {
            box = Rect{column * cellWidth_, row * cellHeight_,
                       std::min(ScreenWidth, cellsFor(box.right, cellWidth_) * cellWidth_),
                       std::min(ScreenHeight, cellsFor(box.bottom, cellHeight_) * cellHeight_)};
        }
        out = "\x1b[" + std::to_string(row_ + row + 1) + ';' +
              std::to_string(column_ + column + 1) + 'H' + encodeSixel(frame, box);
    }
    known_ = true;
    return out;
}

void ImageOutput::place(int row, int column) {
    row_ = row;
    column_ = column;
    known_ = false;
}

std::string ImageOutput::undoSequence() const {
    return kind_ == Kitty ? kittyDelete() : "";
}

}  // namespace console::terminal
