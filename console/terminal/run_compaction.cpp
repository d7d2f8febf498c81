/*
 * Shortens runs of identical rows and columns. Both directions are measured on the source picture,
 * and the result is then read from it where the kept rows and columns cross. The lines of a run
 * are equal throughout, so it does not matter for the pixels which of them is kept.
 */
#include "console/terminal/run_compaction.h"

#include <algorithm>

namespace console::terminal {

namespace {

// The source of each output line: runs of equal lines (by `same`) give 1 or `longRun` copies,
// each standing for its share of the run.
template <typename Same>
std::vector<SourceLine> compactedLines(int count, int longRun, Same same) {
    std::vector<SourceLine> kept;
    int start = 0;
    while (start < count) {
        int end = start + 1;
        while (end < count && same(start, end)) {
            ++end;
        }
        int run = end - start;
        // A run never grows: 2 equal lines with a `longRun` of 3 give 2. `longRun` must be at
        // least 1, or longer runs would vanish.
        int copies = run == 1 ? 1 : std::min(longRun, run);
        for (int copy = 0; copy < copies; ++copy) {
            kept.push_back(SourceLine{start + (2 * copy + 1) * run / (2 * copies), run});
        }
        start = end;
    }
    return kept;
}

}  // namespace

Compacted compactRuns(const Picture& picture, int longRun) {
    auto sameRow = [&](int a, int b) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.at(x, a) != picture.at(x, b)) {
                return false;
            }
        }
        return true;
    };
    auto sameColumn = [&](int a, int b) {
        for (int y = 0; y < picture.height; ++y) {
            if (picture.at(a, y) != picture.at(b, y)) {
                return false;
            }
        }
        return true;
    };
    Compacted out;
    out.rows = compactedLines(picture.height, longRun, sameRow);
    out.columns = compactedLines(picture.width, longRun, sameColumn);
    out.picture.width = static_cast<int>(out.columns.size());
    out.picture.height = static_cast<int>(out.rows.size());
    out.picture.pixels.reserve(out.rows.size() * out.columns.size());
    for (SourceLine y : out.rows) {
        for (SourceLine x : out.columns) {
            out.picture.pixels.push_back(picture.at(x.line, y.line));
        }
    }
    return out;
}

}  // namespace console::terminal
