/*
 * Reduces a rectangle of the screen to a single pixel in two passes that depend on each other. The
 * first pass cuts the pixel rows into pieces and keeps one; the second cuts the columns, looking
 * only at the rows that were kept. Both use the same search for the longest run and differ only in
 * their test of whether two neighbouring lines belong together.
 */
#include "console/terminal/image_points.h"

#include <cstdlib>

namespace console::terminal {

namespace {

struct Piece {
    int start = 0;
    int end = 0;  // past the last line
    int middle() const { return (start + end - 1) / 2; }
};

// The longest run of lines of [from, to) in which each line goes with the one before it; of
// runs as long, the one whose middle is nearest the middle of [from, to).
template <class Together>
Piece longestPiece(int from, int to, Together together) {
    // Starts with length 0, so the first real piece replaces it; an empty range returns it
    // unchanged.
    Piece best{from, from};
    // Doubled to keep the half that an even number of lines leaves. From 0 to 6 this is 5; pieces
    // 0-2 and 3-5 have middles 1 and 4, both 3 away once doubled, and the strict comparison keeps
    // the earlier.
    int centre2 = from + to - 1;  // twice the middle
    for (int start = from; start < to;) {
        int end = start + 1;
        while (end < to && together(end - 1, end)) {
            ++end;
        }
        Piece piece{start, end};
        int length = end - start, bestLength = best.end - best.start;
        if (length > bestLength ||
            (length == bestLength &&
             std::abs(2 * piece.middle() - centre2) < std::abs(2 * best.middle() - centre2))) {
            best = piece;
        }
        start = end;
    }
    return best;
}

}  // namespace

TextCells textCellsOf(const Frame& frame) {
    TextCells text{};
    for (int row = 0; row < TextRows; ++row) {
        for (int column = 0; column < TextColumns; ++column) {
            text[static_cast<std::size_t>(row * TextColumns + column)] =
                !frame.cellIsBlank(row, column) && frame.cell(row, column).printed;
        }
    }
    return text;
}

ScreenPoint coveredMost(const std::vector<std::uint8_t>& pixels, const TextCells& text, Rect area) {
    // The lookups below are not bounds-checked, so the buffer must hold the full screen and `area`
    // must lie within it.
    if (area.empty() || pixels.size() != static_cast<std::size_t>(ScreenWidth * ScreenHeight)) {
        return {};
    }
    auto pixel = [&](int x, int y) {
        return pixels[static_cast<std::size_t>(y * ScreenWidth + x)];
    };
    auto isText = [&](int row, int column) {
        return text[static_cast<std::size_t>(row * TextColumns + column)];
    };
    // Up and down: a text row with text across the area is one piece.
    auto textRow = [&](int y) {
        // `right` is exclusive, hence the - 1: an area ending exactly on a cell boundary does not
        // take in the next cell.
        for (int column = area.left / CellWidth; column <= (area.right - 1) / CellWidth; ++column) {
            if (isText(y / CellHeight, column)) {
                return true;
            }
        }
        return false;
    };
    Piece rows = longestPiece(area.top, area.bottom, [&](int above, int below) {
        // Text decides before pixels do: a row with text never joins one without, nor a row of the
        // next text cell.
        if (textRow(above) || textRow(below)) {
            return textRow(above) && textRow(below) && above / CellHeight == below / CellHeight;
        }
        for (int x = area.left; x < area.right; ++x) {
            if (pixel(x, above) != pixel(x, below)) {
                return false;
            }
        }
        return true;
    });
    // Across, within those rows.
    auto textColumn = [&](int x) {
        // Text above or below the chosen rows does not count here, so `rows` must be settled
        // first.
        for (int row = rows.start / CellHeight; row <= (rows.end - 1) / CellHeight; ++row) {
            if (isText(row, x / CellWidth)) {
                return true;
            }
        }
        return false;
    };
    Piece columns = longestPiece(area.left, area.right, [&](int left, int right) {
        if (textColumn(left) || textColumn(right)) {
            return textColumn(left) && textColumn(right) && left / CellWidth == right / CellWidth;
        }
        for (int y = rows.start; y < rows.end; ++y) {
            if (pixel(left, y) != pixel(right, y)) {
                return false;
            }
        }
        return true;
    });
    return ScreenPoint{static_cast<std::int16_t>(columns.middle()),
                       static_cast<std::int16_t>(rows.middle())};
}

}  // namespace console::terminal
