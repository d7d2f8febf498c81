#include "console/screen.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "console/font.h"
#include "console/number_form.h"
#include "console/numbers.h"
#include "console/run.h"
#include "console/screen_state.h"

namespace console {

namespace {

ScreenState state;
Rect magnified;  // kept apart from the state: the game names it once, before its runs

void noteChange(int x, int y) {
    state.changed.grow(x, y);
    ++state.version;
}

void noteWholeScreen() {
    state.changed = WholeScreen;
    ++state.version;
}

// Every pixel write but a glyph's goes through here: a real change un-records the cell's text.
void setPixel(int x, int y, std::uint8_t color) {
    if (x < 0 || y < 0 || x >= ScreenWidth || y >= ScreenHeight) {
        return;
    }
    std::uint8_t& pixel = state.pixels[static_cast<std::size_t>(y * ScreenWidth + x)];
    if (pixel == color) {
        return;
    }
    pixel = color;
    state.cells[static_cast<std::size_t>(y / CellHeight * TextColumns + x / CellWidth)].printed =
        false;
    noteChange(x, y);
}

// A horizontal run of pixels, x from left to right inclusive, already on the screen. Redrawing
// what is already there is the common case, so it is checked first as a whole.
void setSpan(int left, int right, int y, std::uint8_t color) {
    std::uint8_t* line = &state.pixels[static_cast<std::size_t>(y * ScreenWidth)];
    bool same = true;
    for (int x = left; x <= right; ++x) {
        same &= line[x] == color;
    }
    if (same) {
        return;
    }
    TextCell* cells = &state.cells[static_cast<std::size_t>(y / CellHeight * TextColumns)];
    int first = -1, last = -1;
    for (int x = left; x <= right; ++x) {
        if (line[x] != color) {
            line[x] = color;
            cells[x / CellWidth].printed = false;
            first = first < 0 ? x : first;
            last = x;
        }
    }
    noteChange(first, y);
    noteChange(last, y);
}

void clearAll() {
    state.pixels.fill(0);
    state.cells.fill(TextCell{});
    noteWholeScreen();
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
        cell = {character, static_cast<std::uint8_t>(state.textColor), true};
    }
    ++state.column;
    if (state.column > TextColumns) {
        lineEnd();
    }
}

void printItem(const Text& item, LineEnd end) {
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

}  // namespace

ScreenState& screenState() {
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

void printText(const Text& text, LineEnd end) {
    printItem(text, end);
}

void printNumber(float value, LineEnd end) {
    printItem(numberForm(value) + " ", end);
}

void clearScreen() {
    clearAll();
}

void drawBox(float x1, float y1, float x2, float y2, float color) {
    std::uint8_t c = drawingColor(color);
    Corners box = corners(x1, y1, x2, y2);
    int left = std::max(box.left, 0), right = std::min(box.right, ScreenWidth - 1);
    int top = std::max(box.top, 0), bottom = std::min(box.bottom, ScreenHeight - 1);
    if (left <= right) {
        for (int y : {box.top, box.bottom}) {
            if (y >= 0 && y < ScreenHeight) {
                setSpan(left, right, y, c);
            }
        }
    }
    for (int y = top; y <= bottom; ++y) {
        setPixel(box.left, y, c);
        setPixel(box.right, y, c);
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
    std::uint8_t c = drawingColor(color);
    Corners box = corners(x1, y1, x2, y2);
    int left = std::max(box.left, 0), right = std::min(box.right, ScreenWidth - 1);
    int top = std::max(box.top, 0), bottom = std::min(box.bottom, ScreenHeight - 1);
    if (left > right) {
        return;
    }
    for (int y = top; y <= bottom; ++y) {
        setSpan(left, right, y, c);
    }
}

}  // namespace console
