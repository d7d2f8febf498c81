#include "console/screen.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

#include "console/font.h"
#include "console/number_form.h"
#include "console/numbers.h"
#include "console/run.h"
#include "console/screen_state.h"
#include "console/unchanged_shapes.h"

namespace console {

namespace {

ScreenState state;
Rect magnified;             // kept apart from the state: the game names it once, before its runs
UnchangedShapes unchanged;  // told of every change of the pixels

void noteChange(int x, int y) {
    state.changed.grow(x, y);
    ++state.version;
}

void noteWholeScreen() {
    state.changed = WholeScreen;
    ++state.version;
}

// Runs of pixels are compared eight at a time: eight pixels as one word, and a pixel's place in
// it from the word's lowest byte.
constexpr std::uint64_t eightOf(std::uint8_t color) {
    return 0x0101010101010101u * color;
}
std::uint64_t eightAt(const std::uint8_t* pixels) {
    std::uint64_t eight;
    std::memcpy(&eight, pixels, sizeof eight);
    return eight;
}
constexpr bool wordsInAddressOrder = std::endian::native == std::endian::little;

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
            state.changed.grow(Rect{left, top, right + 1, bottom + 1});
            state.version += versions;
        }
    }
};

// Row y from `left` to `right`, on the screen, in `color`. Redrawing what is already there is
// the common case, so the row is compared first; a changed row counts two versions, as for its
// first and last changed pixel.
[[gnu::always_inline]] inline void paintRow(int left, int right, int y, std::uint8_t color,
                                            Changes& changes) {
    std::uint8_t* line = &state.pixels[static_cast<std::size_t>(y * ScreenWidth)];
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
    TextCell* cells = &state.cells[static_cast<std::size_t>(y / CellHeight * TextColumns)];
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
    std::uint8_t* column = &state.pixels[static_cast<unsigned>(x)];
    TextCell* cells = &state.cells[static_cast<unsigned>(x) / CellWidth];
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
    std::uint8_t* line = &state.pixels[static_cast<std::size_t>(top * ScreenWidth + left)];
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
        TextCell* cells = &state.cells[row * TextColumns];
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
    std::uint8_t* pixel = &state.pixels[static_cast<std::size_t>(top * ScreenWidth + x)];
    std::uint8_t* end = pixel + static_cast<std::size_t>((bottom - top + 1) * ScreenWidth);
    for (; pixel != end; pixel += ScreenWidth) {
        *pixel = color;
    }
    auto column = static_cast<unsigned>(x) / CellWidth;
    for (auto row = static_cast<unsigned>(top) / CellHeight;
         row <= static_cast<unsigned>(bottom) / CellHeight; ++row) {
        state.cells[row * TextColumns + column].printed = false;
    }
    changes.add(x, top, x, bottom, static_cast<std::uint64_t>(bottom - top + 1));
}

void clearAll() {
    state.pixels.fill(0);
    state.cells.fill(TextCell{});
    noteWholeScreen();
    unchanged.changedAll();
    state.row = 1;
    state.column = 1;
}

void lineEnd() {
    state.column = 1;
    if (state.row < TextRows - 1) {
        ++state.row;
        return;
    }
    // On rows 29 and 30 the text rows 1..29 scroll up one row; row 30 stays as it is.
    constexpr int rowPixels = ScreenWidth * CellHeight;
    constexpr int scrolledRows = TextRows - 1;
    std::copy(state.pixels.begin() + rowPixels, state.pixels.begin() + scrolledRows * rowPixels,
              state.pixels.begin());
    std::fill(state.pixels.begin() + (scrolledRows - 1) * rowPixels,
              state.pixels.begin() + scrolledRows * rowPixels, std::uint8_t{0});
    std::copy(state.cells.begin() + TextColumns, state.cells.begin() + scrolledRows * TextColumns,
              state.cells.begin());
    std::fill(state.cells.begin() + (scrolledRows - 1) * TextColumns,
              state.cells.begin() + scrolledRows * TextColumns, TextCell{});
    state.changed = {0, 0, ScreenWidth, scrolledRows * CellHeight};
    ++state.version;
    unchanged.changedAll();
    state.row = scrolledRows;
}

// The character in the text colour in the cell at row and column (from 1), whatever it showed.
[[gnu::noinline]] void drawCharacter(int row, int column, std::uint8_t character) {
    // A glyph row's eight bits as eight pixel masks, the leftmost pixel first in memory.
    static constexpr auto masks = [] {
        std::array<std::uint64_t, 256> table{};
        for (unsigned bits = 0; bits < 256; ++bits) {
            for (unsigned x = 0; x < 8; ++x) {
                if (bits & (0x80u >> x)) {
                    table[bits] |= std::uint64_t{0xFF} << (8 * x);
                }
            }
        }
        return table;
    }();
    const Glyph& glyph = Font8x16[character];
    int left = (column - 1) * CellWidth;
    int top = (row - 1) * CellHeight;
    auto color = static_cast<std::uint8_t>(state.textColor);
    for (int y = 0; y < CellHeight; ++y) {
        std::uint8_t* line =
            &state.pixels[static_cast<std::size_t>((top + y) * ScreenWidth + left)];
        std::uint8_t bits = glyph[static_cast<std::size_t>(y)];
        if constexpr (wordsInAddressOrder) {
            std::uint64_t eight = masks[bits] & eightOf(color);
            std::memcpy(line, &eight, sizeof eight);
        } else {
            for (int x = 0; x < CellWidth; ++x) {
                line[x] = (bits & (0x80 >> x)) ? color : std::uint8_t{0};
            }
        }
    }
    noteChange(left, top);
    noteChange(left + CellWidth - 1, top + CellHeight - 1);
    unchanged.changedCell(left, top);
    state.cells[static_cast<std::size_t>((row - 1) * TextColumns + column - 1)] = {
        character, static_cast<std::uint8_t>(state.textColor), true};
}

void printItem(std::string_view item, LineEnd end) {
    int columnsLeft = TextColumns - state.column + 1;
    if (static_cast<int>(item.size()) > columnsLeft && state.column != 1) {
        lineEnd();
    }
    while (!item.empty()) {
        // The characters that fit on the row. A cell still showing the very character in this
        // colour, as when the game prints its texts again, needs no pixels written.
        int row = state.row, column = state.column;
        auto fit = std::min(item.size(), static_cast<std::size_t>(TextColumns + 1 - column));
        auto color = static_cast<std::uint8_t>(state.textColor);
        const TextCell* cell =
            &state.cells[static_cast<std::size_t>((row - 1) * TextColumns + column - 1)];
        for (std::size_t i = 0; i < fit; ++i, ++cell) {
            auto character = static_cast<std::uint8_t>(item[i]);
            if (!(cell->printed && cell->character == character && cell->color == color)) {
                drawCharacter(row, column + static_cast<int>(i), character);
            }
        }
        state.column = column + static_cast<int>(fit);
        item.remove_prefix(fit);
        if (state.column > TextColumns) {
            lineEnd();
        }
    }
    if (end == WithLineEnd) {
        lineEnd();
    }
}

int pixelCoordinate(float value) {
    if (value >= -1.0e6f && value <= 1.0e6f &&
        value == static_cast<float>(static_cast<int>(value))) {
        return static_cast<int>(value);  // whole already, as every coordinate the game passes
    }
    double rounded = std::nearbyint(static_cast<double>(value));  // halves to even
    if (std::isnan(rounded)) {
        return -1;
    }
    return static_cast<int>(std::clamp(rounded, -1.0e6, 1.0e6));
}

std::uint8_t drawingColor(float color) {
    int c = nearestInteger(color);
    if (c < 0 || c > 255) {
        fatalError("Illegal function call", "SCREEN", 0x0140);
    }
    return static_cast<std::uint8_t>(std::min(c, 15));
}

struct Corners {
    int left, top, right, bottom;
};

Corners corners(float x1, float y1, float x2, float y2) {
    int ax = pixelCoordinate(x1), ay = pixelCoordinate(y1);
    int bx = pixelCoordinate(x2), by = pixelCoordinate(y2);
    return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

// The colour is checked first: an illegal one ends the run before anything is drawn.
UnchangedShapes::Shape shapeOf(float x1, float y1, float x2, float y2, float color) {
    std::uint8_t c = drawingColor(color);
    Corners box = corners(x1, y1, x2, y2);
    return {box.left, box.top, box.right, box.bottom, c};
}

// A box's four edges through both corners, corners included, apart from drawBox's check so
// that the check stays small.
[[gnu::noinline]] void drawOutline(float x1, float y1, float x2, float y2, float color) {
    std::size_t slot = unchanged.find({UnchangedShapes::Kind::Outline, x1, y1, x2, y2, color});
    if (unchanged.stillShown(slot)) {
        return;
    }
    const UnchangedShapes::Shape* known = unchanged.shape(slot);
    UnchangedShapes::Shape box = known ? *known : shapeOf(x1, y1, x2, y2, color);
    int left = std::max(box.left, 0), right = std::min(box.right, ScreenWidth - 1);
    int top = std::max(box.top, 0), bottom = std::min(box.bottom, ScreenHeight - 1);
    Changes changes;
    if (left <= right && unchanged.allWrong(slot)) {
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
    } else if (left <= right) {
        for (int y : {box.top, box.bottom}) {
            if (y >= 0 && y < ScreenHeight) {
                paintRow(left, right, y, box.color, changes);
            }
        }
        // Column by column rather than row by row: the same pixels, and the same changes.
        paintColumn(box.left, top, bottom, box.color, changes);
        paintColumn(box.right, top, bottom, box.color, changes);
    }
    changes.record();
    unchanged.drawn(slot, box, left, top, right, bottom, changes.any());
}

// Every pixel between the corners, both included.
[[gnu::noinline]] void drawFilled(float x1, float y1, float x2, float y2, float color) {
    std::size_t slot = unchanged.find({UnchangedShapes::Kind::Filled, x1, y1, x2, y2, color});
    if (unchanged.stillShown(slot)) {
        return;
    }
    const UnchangedShapes::Shape* known = unchanged.shape(slot);
    UnchangedShapes::Shape box = known ? *known : shapeOf(x1, y1, x2, y2, color);
    int left = std::max(box.left, 0), right = std::min(box.right, ScreenWidth - 1);
    int top = std::max(box.top, 0), bottom = std::min(box.bottom, ScreenHeight - 1);
    Changes changes;
    if (left <= right) {
        if (unchanged.allWrong(slot)) {
            // A cell's inside toggled, as a press does, shows the other colour in every pixel.
            coverRectangle(left, top, right, bottom, box.color, changes);
        } else {
            for (int y = top; y <= bottom; ++y) {
                paintRow(left, right, y, box.color, changes);
            }
        }
    }
    changes.record();
    unchanged.drawn(slot, box, left, top, right, bottom, changes.any());
}

}  // namespace

const ScreenState& screenState() {
    return state;
}

Frame currentFrame() {
    return Frame{state.pixels, state.cells, state.changed, state.version, magnified};
}

Frame takeFrame() {
    Frame frame = currentFrame();
    state.changed = Rect{};
    return frame;
}

void resetScreen() {
    // Built in place: an assignment would first build the whole new state on the stack.
    std::destroy_at(&state);
    std::construct_at(&state);
    unchanged.changedAll();
}

void setScreenMode() {
    clearAll();
    state.textColor = 15;
}

void setTextColor(float color) {
    int c = nearestInteger(color);
    if (c < 0 || c > 15) {
        fatalError("Illegal function call", "SCREEN", 0x0044);
    }
    state.textColor = c;
}

void locate(float row, float column) {
    int r = nearestInteger(row);
    int c = nearestInteger(column);
    if (r < 1 || r > TextRows || c < 1 || c > TextColumns) {
        fatalError("Illegal function call", "SCREEN", 0x0068);
    }
    state.row = r;
    state.column = c;
}

void printText(std::string_view text, LineEnd end) {
    printItem(text, end);
}

void printNumber(float value, LineEnd end) {
    Text item = numberForm(value);
    item += ' ';
    printItem(item, end);
}

void clearScreen() {
    clearAll();
}

void drawBox(float x1, float y1, float x2, float y2, float color) {
    if (!unchanged.shownAsExpected({UnchangedShapes::Kind::Outline, x1, y1, x2, y2, color})) {
        drawOutline(x1, y1, x2, y2, color);
    }
}

bool textShownAt(int row, int column, std::string_view text) {
    if (row < 1 || row > TextRows || column < 1 ||
        column + static_cast<int>(text.size()) - 1 > TextColumns) {
        return false;
    }
    const TextCell* cell =
        &state.cells[static_cast<std::size_t>((row - 1) * TextColumns + column - 1)];
    for (char c : text) {
        if (!cell->printed || cell->character != static_cast<std::uint8_t>(c)) {
            return false;
        }
        ++cell;
    }
    return true;
}

void nameMagnifiedRegion(float x1, float y1, float x2, float y2) {
    Corners box = corners(x1, y1, x2, y2);
    magnified = Rect{box.left, box.top, box.right + 1, box.bottom + 1};
}

void fillBox(float x1, float y1, float x2, float y2, float color) {
    if (!unchanged.shownAsExpected({UnchangedShapes::Kind::Filled, x1, y1, x2, y2, color})) {
        drawFilled(x1, y1, x2, y2, color);
    }
}

}  // namespace console
