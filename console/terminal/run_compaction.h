// Shrinking a picture by its runs of identical rows and columns, so that thin lines survive.
#pragma once

#include <cstdint>
#include <vector>

namespace console::terminal {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row by row
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Each run of identical rows becomes one row when it is one pixel high and `longRun` rows when
// it is longer; then likewise for columns. With `longRun` 2 a 1-pixel line stays one line and
// the space between two lines keeps twice its width, whatever their sizes were.
Picture compactRuns(const Picture& picture, int longRun);

}  // namespace console::terminal
