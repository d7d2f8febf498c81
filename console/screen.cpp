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

// Whether the rectangle from (left, top) to (right, bottom), on the screen and not empty, shows
// only `color`. Rows of 8 to 16 pixels, as the board's cells, are two words each.
bool rectangleAllOf(int left, int top, int right, int bottom, std::uint8_t color) {
    const std::uint8_t* line = &state.pixels[static_cast<std::size_t>(top * ScreenWidth + left)];
    int count = right - left + 1;
    if (count >= 8 && count <= 16) {
        std::uint64_t other = 0;
        for (int y = top; y <= bottom; ++y, line += ScreenWidth) {
            other |=
                (eightAt(line) ^ eightOf(color)) | (eightAt(line + count - 8) ^ eightOf(color));
        }
        return other == 0;
    }
    for (int y = top; y <= bottom; ++y, line += ScreenWidth) {
        if (!allOf(line, count, color)) {
            return false;
        }
    }
    return true;
}

// The same for column x from `top` to `bottom`; true if x lies off the screen.
bool columnAllOf(int x, int top, int bottom, std::uint8_t color) {
    if (x < 0 || x >= ScreenWidth) {
        return true;
    }
    const std::uint8_t* pixel = &state.pixels[static_cast<std::size_t>(top * ScreenWidth + x)];
    unsigned other = 0;
    for (int y = top; y <= bottom; ++y, pixel += ScreenWidth) {
        other |= *pixel ^ color;
    }
    return other == 0;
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

// The part of setSpan that changes pixels, apart so that the check before it stays small.
[[gnu::noinline]] void changeSpan(int left, int right, int y, std::uint8_t color) {
    std::uint8_t* line = &state.pixels[static_cast<std::size_t>(y * ScreenWidth)];
    int first = left + firstOther(line + left, right - left + 1, color);
    int last = left + lastOther(line + left, right - left + 1, color);
    // A cell keeps its text when none of its pixels changes: those of the first and the last
    // changed pixel do change, and a cell between them is one whole word of the run.
    TextCell* cells = &state.cells[static_cast<std::size_t>(y / CellHeight * TextColumns)];
    int firstCell = first / CellWidth, lastCell = last / CellWidth;
    cells[firstCell].printed = false;
    cells[lastCell].printed = false;
    for (int cell = firstCell + 1; cell < lastCell; ++cell) {
        if (eightAt(line + cell * CellWidth) != eightOf(color)) {
            cells[cell].printed = false;
        }
    }
    std::memset(line + first, color, static_cast<std::size_t>(last - first + 1));
    // Two versions, as for the first and the last pixel changed.
    state.changed.grow(Rect{first, y, last + 1, y + 1});
    state.version += 2;
}

// A horizontal run of pixels, x from left to right inclusive, already on the screen; whether
// any changed. Redrawing what is already there is the common case, so it is checked first as a
// whole.
bool setSpan(int left, int right, int y, std::uint8_t color) {
    if (allOf(&state.pixels[static_cast<std::size_t>(y * ScreenWidth + left)], right - left + 1,
              color)) {
        return false;
    }
    changeSpan(left, right, y, color);
    return true;
}

// A vertical run of pixels, y from top to bottom inclusive (both on the screen), in column x,
// which may lie off the screen.
[[gnu::noinline]] void changeColumn(int x, int first, int bottom, std::uint8_t color) {
    auto column = static_cast<unsigned>(x);
    std::uint8_t* pixel = &state.pixels[static_cast<unsigned>(first) * ScreenWidth + column];
    int last = first, changes = 0;
    for (auto y = static_cast<unsigned>(first); y <= static_cast<unsigned>(bottom);
         ++y, pixel += ScreenWidth) {
        if (*pixel != color) {
            *pixel = color;
            state.cells[y / CellHeight * TextColumns + column / CellWidth].printed = false;
            last = static_cast<int>(y);
            ++changes;
        }
    }
    // As many versions as pixels changed, as when they are set one by one.
    state.changed.grow(Rect{x, first, x + 1, last + 1});
    state.version += static_cast<std::uint64_t>(changes);
}

// Whether any changed.
bool setColumn(int x, int top, int bottom, std::uint8_t color) {
    if (x < 0 || x >= ScreenWidth) {
        return false;
    }
    const std::uint8_t* pixel = &state.pixels[static_cast<std::size_t>(top * ScreenWidth + x)];
    for (int y = top; y <= bottom; ++y, pixel += ScreenWidth) {
        if (*pixel != color) {
            changeColumn(x, y, bottom, color);
            return true;
        }
    }
    return false;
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

void putCharacter(std::uint8_t character) {
    TextCell& cell =
        state.cells[static_cast<std::size_t>((state.row - 1) * TextColumns + state.column - 1)];
    // A cell still showing this very character in this colour needs no pixels written.
    if (!(cell.printed && cell.character == character && cell.color == state.textColor)) {
        const Glyph& glyph = Font8x16[character];
        int left = (state.column - 1) * CellWidth;
        int top = (state.row - 1) * CellHeight;
        for (int y = 0; y < CellHeight; ++y) {
            std::uint8_t* line =
                &state.pixels[static_cast<std::size_t>((top + y) * ScreenWidth + left)];
            for (int x = 0; x < CellWidth; ++x) {
                line[x] = (glyph[static_cast<std::size_t>(y)] & (0x80 >> x))
                              ? static_cast<std::uint8_t>(state.textColor)
                              : std::uint8_t{0};
            }
        }
        noteChange(left, top);
        noteChange(left + CellWidth - 1, top + CellHeight - 1);
        unchanged.changedCell(left, top);
        cell = {character, static_cast<std::uint8_t>(state.textColor), true};
    }
    ++state.column;
    if (state.column > TextColumns) {
        lineEnd();
    }
}

void printItem(std::string_view item, LineEnd end) {
    int columnsLeft = TextColumns - state.column + 1;
    if (static_cast<int>(item.size()) > columnsLeft && state.column != 1) {
        lineEnd();
    }
    for (char c : item) {
        putCharacter(static_cast<std::uint8_t>(c));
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
[[gnu::noinline]] void drawOutline(std::size_t slot, float x1, float y1, float x2, float y2,
                                   float color) {
    const UnchangedShapes::Shape* known = unchanged.shape(slot);
    UnchangedShapes::Shape box = known ? *known : shapeOf(x1, y1, x2, y2, color);
    int left = std::max(box.left, 0), right = std::min(box.right, ScreenWidth - 1);
    int top = std::max(box.top, 0), bottom = std::min(box.bottom, ScreenHeight - 1);
    bool changed = false;
    auto edgeShown = [&](int y) {
        return y < 0 || y >= ScreenHeight || rectangleAllOf(left, y, right, y, box.color);
    };
    if (left <= right && top <= bottom && edgeShown(box.top) && edgeShown(box.bottom) &&
        columnAllOf(box.left, top, bottom, box.color) &&
        columnAllOf(box.right, top, bottom, box.color)) {
        // Drawn again over itself, as nearly always.
    } else if (left <= right) {
        for (int y : {box.top, box.bottom}) {
            if (y >= 0 && y < ScreenHeight) {
                changed |= setSpan(left, right, y, box.color);
            }
        }
        // Column by column rather than row by row: the same pixels, and the same changes.
        changed |= setColumn(box.left, top, bottom, box.color);
        changed |= setColumn(box.right, top, bottom, box.color);
    }
    unchanged.drawn(slot, box, left, top, right, bottom, changed);
}

// Every pixel between the corners, both included.
[[gnu::noinline]] void drawFilled(std::size_t slot, float x1, float y1, float x2, float y2,
                                  float color) {
    const UnchangedShapes::Shape* known = unchanged.shape(slot);
    UnchangedShapes::Shape box = known ? *known : shapeOf(x1, y1, x2, y2, color);
    int left = std::max(box.left, 0), right = std::min(box.right, ScreenWidth - 1);
    int top = std::max(box.top, 0), bottom = std::min(box.bottom, ScreenHeight - 1);
    bool changed = false;
    if (left <= right && top <= bottom && !rectangleAllOf(left, top, right, bottom, box.color)) {
        for (int y = top; y <= bottom; ++y) {
            changed |= setSpan(left, right, y, box.color);
        }
    }
    unchanged.drawn(slot, box, left, top, right, bottom, changed);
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
    std::size_t slot = unchanged.find({UnchangedShapes::Kind::Outline, x1, y1, x2, y2, color});
    if (!unchanged.stillShown(slot)) {
        drawOutline(slot, x1, y1, x2, y2, color);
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
    std::size_t slot = unchanged.find({UnchangedShapes::Kind::Filled, x1, y1, x2, y2, color});
    if (!unchanged.stillShown(slot)) {
        drawFilled(slot, x1, y1, x2, y2, color);
    }
}

}  // namespace console
