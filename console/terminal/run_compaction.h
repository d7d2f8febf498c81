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

// Where a line of a compacted picture comes from: the line of the source it stands for (the
// middle of its share of its run) and the length of that run.
struct SourceLine {
    int line = 0;
    int run = 1;
};

struct Compacted {
    Picture picture;
    std::vector<SourceLine> rows;  // one per row of `picture`
    std::vector<SourceLine> columns;
};

// Each run of identical rows becomes one row when it is one pixel high and `longRun` rows when
// it is longer; then likewise for columns. With `longRun` 2 a 1-pixel line stays one line and
// the space between two lines keeps twice its width, whatever their sizes were.
Compacted compactRuns(const Picture& picture, int longRun);

}  // namespace console::terminal
