// drawBox and fillBox for the native programs: a record of the shapes the screen still shows
// spares reading and writing the pixels of a board drawn again over itself.
#include <algorithm>
#include <bit>
#include <cstring>

#include "console/drawing_arguments.h"
#include "console/pixel_words.h"
#include "console/screen.h"
#include "console/screen_services.h"
#include "console/unchanged_shapes.h"

namespace console {

namespace {

UnchangedShapes unchanged;  // told of every change of the pixels

// Whether all `count` pixels from `pixels` on are `color`.
bool allOf(const std::uint8_t* pixels, int count, std::uint8_t color) {
    if (count < 8) {
        for (int i = 0; i < count; ++i) {
            if (pixels[i] != color) {
                return false;
            }
        }
        return true;
    }
    for (int i = 0; i + 8 < count; i += 8) {
        if (eightAt(pixels + i) != eightOf(color)) {
            return false;
        }
    }
    return eightAt(pixels + count - 8) == eightOf(color);  // may overlap the ones before
}

// The offset of the first of `count` pixels that is not `color`, or `count`.
int firstOther(const std::uint8_t* pixels, int count, std::uint8_t color) {
    int i = 0;
    if constexpr (wordsInAddressOrder) {
        for (; i + 8 <= count; i += 8) {
            if (std::uint64_t other = eightAt(pixels + i) ^ eightOf(color)) {
                return i + std::countr_zero(other) / 8;
            }
        }
    }
    while (i < count && pixels[i] == color) {
        ++i;
    }
    return i;
}

// The offset of the last of `count` pixels that is not `color`, or -1.
int lastOther(const std::uint8_t* pixels, int count, std::uint8_t color) {
    int i = count;
    if constexpr (wordsInAddressOrder) {
        for (; i >= 8; i -= 8) {
            if (std::uint64_t other = eightAt(pixels + i - 8) ^ eightOf(color)) {
                return i - 1 - std::countl_zero(other) / 8;
            }
        }
    }
    while (i > 0 && pixels[i - 1] == color) {
        --i;
    }
    return i - 1;
}

// The changes one drawing call makes, gathered for the change record: the smallest rectangle
// that holds them, and the versions they count for.
struct Changes {
    int left = ScreenWidth, top = ScreenHeight, right = -1, bottom = -1;
    std::uint64_t versions = 0;

    [[gnu::always_inline]] void add(int x1, int y1, int x2, int y2, std::uint64_t count) {
        left = std::min(left, x1), top = std::min(top, y1);
        right = std::max(right, x2), bottom = std::max(bottom, y2);
        versions += count;
    }
    bool any() const { return versions > 0; }
    void record() const {
        if (any()) {
            screen.changed.grow(Rect{left, top, right + 1, bottom + 1});
            screen.version += versions;
        }
    }
};

// Row y from `left` to `right`, on the screen, in `color`. Redrawing what is already there is
// the common case, so the row is compared first; a changed row counts two versions, as for its
// first and last changed pixel.
[[gnu::always_inline]] inline void paintRow(int left, int right, int y, std::uint8_t color,
                                            Changes& changes) {
    std::uint8_t* line = &screen.pixels[static_cast<std::size_t>(y * ScreenWidth)];
    int count = right - left + 1;
    int first = 0, last = 0;
    if (wordsInAddressOrder && count >= 8 && count <= 16) {
        // Two words, which may overlap, hold the row, as a board cell's; a changed pixel's
        // place in a word is that of its lowest differing byte.
        std::uint64_t low = eightAt(line + left) ^ eightOf(color);
        std::uint64_t high = eightAt(line + right - 7) ^ eightOf(color);
        if ((low | high) == 0) {
            return;
        }
        first = low ? left + std::countr_zero(low) / 8 : right - 7 + std::countr_zero(high) / 8;
        last = high ? right - std::countl_zero(high) / 8 : left + 7 - std::countl_zero(low) / 8;
    } else {
        if (allOf(line + left, count, color)) {
            return;
        }
        first = left + firstOther(line + left, count, color);
        last = left + lastOther(line + left, count, color);
    }
    // A cell keeps its text when none of its pixels changes: those of the first and the last
    // changed pixel do change, and a cell between them is one whole word of the row.
    TextCell* cells = &screen.cells[static_cast<std::size_t>(y / CellHeight * TextColumns)];
    int firstCell = first / CellWidth, lastCell = last / CellWidth;
    cells[firstCell].printed = false;
    cells[lastCell].printed = false;
    for (int cell = firstCell + 1; cell < lastCell; ++cell) {
        if (eightAt(line + cell * CellWidth) != eightOf(color)) {
            cells[cell].printed = false;
        }
    }
    // The pixels around the changed ones show the colour already.
    if (count >= 8 && count <= 16) {
        std::uint64_t eight = eightOf(color);
        std::memcpy(line + left, &eight, sizeof eight);
        std::memcpy(line + right - 7, &eight, sizeof eight);
    } else {
        std::memset(line + left, color, static_cast<std::size_t>(count));
    }
    changes.add(first, y, last, y, 2);
}

// Column x, which may lie off the screen, from `top` to `bottom`, on the screen, in `color`;
// each changed pixel counts a version.
[[gnu::always_inline]] inline void paintColumn(int x, int top, int bottom, std::uint8_t color,
                                               Changes& changes) {
    if (x < 0 || x >= ScreenWidth) {
        return;
    }
    std::uint8_t* column = &screen.pixels[static_cast<unsigned>(x)];
    TextCell* cells = &screen.cells[static_cast<unsigned>(x) / CellWidth];
    int first = -1, last = -1, count = 0;
    // A cell's part of the column at a time, so that a cell's record changes once.
    for (auto y = static_cast<unsigned>(top); y <= static_cast<unsigned>(bottom);) {
        unsigned cellEnd = std::min(static_cast<unsigned>(bottom), y | (CellHeight - 1));
        int before = count;
        for (; y <= cellEnd; ++y) {
            std::uint8_t& pixel = column[y * ScreenWidth];
            if (pixel != color) {
                pixel = color;
                first = first < 0 ? static_cast<int>(y) : first;
                last = static_cast<int>(y);
                ++count;
            }
        }
        if (count != before) {
            cells[cellEnd / CellHeight * TextColumns].printed = false;
        }
    }
    if (count > 0) {
        changes.add(x, first, x, last, static_cast<std::uint64_t>(count));
    }
}

// The same for a rectangle or a column known to show another colour in every pixel: painted
// without looking, every pixel and cell changed.
void coverRectangle(int left, int top, int right, int bottom, std::uint8_t color,
                    Changes& changes) {
    auto count = static_cast<unsigned>(right - left + 1);
    std::uint8_t* line = &screen.pixels[static_cast<std::size_t>(top * ScreenWidth + left)];
    std::uint8_t* end = line + static_cast<std::size_t>((bottom - top + 1) * ScreenWidth);
    if (count >= 8 && count <= 16) {
        std::uint64_t eight = eightOf(color);
        for (; line != end; line += ScreenWidth) {
            std::memcpy(line, &eight, sizeof eight);
            std::memcpy(line + count - 8, &eight, sizeof eight);
        }
    } else {
        for (; line != end; line += ScreenWidth) {
            std::memset(line, color, count);
        }
    }
    auto firstCell = static_cast<unsigned>(left) / CellWidth;
    auto lastCell = static_cast<unsigned>(right) / CellWidth;
    for (auto row = static_cast<unsigned>(top) / CellHeight;
         row <= static_cast<unsigned>(bottom) / CellHeight; ++row) {
        TextCell* cells = &screen.cells[row * TextColumns];
        for (unsigned cell = firstCell; cell <= lastCell; ++cell) {
            cells[cell].printed = false;
        }
    }
    changes.add(left, top, right, bottom, static_cast<std::uint64_t>(2 * (bottom - top + 1)));
}
void coverColumn(int x, int top, int bottom, std::uint8_t color, Changes& changes) {
    if (x < 0 || x >= ScreenWidth) {
        return;
    }
    std::uint8_t* pixel = &screen.pixels[static_cast<std::size_t>(top * ScreenWidth + x)];
    std::uint8_t* end = pixel + static_cast<std::size_t>((bottom - top + 1) * ScreenWidth);
    for (; pixel != end; pixel += ScreenWidth) {
        *pixel = color;
    }
    auto column = static_cast<unsigned>(x) / CellWidth;
    for (auto row = static_cast<unsigned>(top) / CellHeight;
         row <= static_cast<unsigned>(bottom) / CellHeight; ++row) {
        screen.cells[row * TextColumns + column].printed = false;
    }
    changes.add(x, top, x, bottom, static_cast<std::uint64_t>(bottom - top + 1));
}

// A box's four edges, on the screen from `left` to `right` and `top` to `bottom`.
void paintOutline(const Shape& box, int left, int top, int right, int bottom, bool allWrong,
                  Changes& changes) {
    if (allWrong) {
        // As the frame drawn where the board's outline was, or the outline back over it.
        for (int y : {box.top, box.bottom}) {
            if (y >= 0 && y < ScreenHeight) {
                coverRectangle(left, y, right, y, box.color, changes);
            }
        }
        coverColumn(box.left, top, bottom, box.color, changes);
        if (box.right != box.left) {
            coverColumn(box.right, top, bottom, box.color, changes);
        }
        return;
    }
    for (int y : {box.top, box.bottom}) {
        if (y >= 0 && y < ScreenHeight) {
            paintRow(left, right, y, box.color, changes);
        }
    }
    // Column by column rather than row by row: the same pixels, and the same changes.
    paintColumn(box.left, top, bottom, box.color, changes);
    paintColumn(box.right, top, bottom, box.color, changes);
}

// Every pixel of a filled box on the screen.
void paintFilled(const Shape& box, int left, int top, int right, int bottom, bool allWrong,
                 Changes& changes) {
    if (allWrong) {
        // A cell's inside toggled, as a press does, shows the other colour in every pixel.
        coverRectangle(left, top, right, bottom, box.color, changes);
        return;
    }
    for (int y = top; y <= bottom; ++y) {
        paintRow(left, right, y, box.color, changes);
    }
}

// A call not shown as expected: found in the record (or recorded), painted unless every pixel
// still shows it, and the record told. Apart from drawBox's and fillBox's check so that the
// check stays small.
template <UnchangedShapes::Kind kind>
[[gnu::noinline]] void drawShape(float x1, float y1, float x2, float y2, float color) {
    std::size_t slot = unchanged.find({kind, x1, y1, x2, y2, color});
    if (unchanged.stillShown(slot)) {
        return;
    }
    const Shape* known = unchanged.shape(slot);
    Shape box = known ? *known : shapeOf(x1, y1, x2, y2, color);
    int left = std::max(box.left, 0), right = std::min(box.right, ScreenWidth - 1);
    int top = std::max(box.top, 0), bottom = std::min(box.bottom, ScreenHeight - 1);
    Changes changes;
    if (left <= right) {
        bool allWrong = unchanged.allWrong(slot);
        if constexpr (kind == UnchangedShapes::Kind::Outline) {
            paintOutline(box, left, top, right, bottom, allWrong, changes);
        } else {
            paintFilled(box, left, top, right, bottom, allWrong, changes);
        }
    }
    changes.record();
    unchanged.drawn(slot, box, left, top, right, bottom, changes.any());
}

}  // namespace

void boxesTextCellPrinted(int left, int top) {
    unchanged.changedCell(left, top);
}

void boxesScreenChanged() {
    unchanged.changedAll();
}

void drawBox(float x1, float y1, float x2, float y2, float color) {
    if (!unchanged.shownAsExpected({UnchangedShapes::Kind::Outline, x1, y1, x2, y2, color})) {
        drawShape<UnchangedShapes::Kind::Outline>(x1, y1, x2, y2, color);
    }
}

void fillBox(float x1, float y1, float x2, float y2, float color) {
    if (!unchanged.shownAsExpected({UnchangedShapes::Kind::Filled, x1, y1, x2, y2, color})) {
        drawShape<UnchangedShapes::Kind::Filled>(x1, y1, x2, y2, color);
    }
}

}  // namespace console
