#include "console/terminal/run_compaction.h"

#include <algorithm>

namespace console::terminal {

namespace {

// Start index of each output line: runs of equal lines (by `same`) give 1 or `longRun` copies.
template <typename Same>
std::vector<int> compactedLines(int count, int longRun, Same same) {
    std::vector<int> kept;
    int start = 0;
    while (start < count) {
        int end = start + 1;
        while (end < count && same(start, end)) {
            ++end;
        }
        int copies = end - start == 1 ? 1 : std::min(longRun, end - start);
        kept.insert(kept.end(), static_cast<std::size_t>(copies), start);
        start = end;
    }
    return kept;
}

}  // namespace

Picture compactRuns(const Picture& picture, int longRun) {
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
    std::vector<int> rows = compactedLines(picture.height, longRun, sameRow);
    std::vector<int> columns = compactedLines(picture.width, longRun, sameColumn);
    Picture out;
    out.width = static_cast<int>(columns.size());
    out.height = static_cast<int>(rows.size());
    out.pixels.reserve(rows.size() * columns.size());
    for (int y : rows) {
        for (int x : columns) {
            out.pixels.push_back(picture.at(x, y));
        }
    }
    return out;
}

}  // namespace console::terminal
