#include "console/screen.h"

#include <algorithm>
#include <memory>

#include "console/font.h"
#include "console/number_form.h"
#include "console/numbers.h"
#include "console/private/drawing_arguments.h"
#include "console/private/screen_services.h"
#include "console/run.h"

namespace console {

ScreenState screen;

namespace {

Rect magnified;  // kept apart from the state: the game names it once, before its runs

// The pixels and text cells of the last frame handed out, against which the next one is told,
// and the text cells the services painted in since: the presenter's (all within
// screen.painted), and a recorder's that is told the screens (within recordedArea).
struct Seen {
    std::array<std::uint8_t, ScreenWidth * ScreenHeight> pixels{};
    std::array<TextCell, TextColumns * TextRows> cells{};
    std::array<bool, TextColumns * TextRows> painted{};
};
Seen shown;
std::unique_ptr<Seen> recorded;
Rect recordedArea;

// Whether the run of `count` from `now` differs from `was`, which then takes it; the part that
// differs is [from, to).
template <typename T>
bool takeRun(const T* now, T* was, int count, int& from, int& to) {
    from = 0;
    while (from < count && now[from] == was[from]) {
        ++from;
    }
    if (from == count) {
        return false;
    }
    to = count;
    while (now[to - 1] == was[to - 1]) {
        --to;
    }
    std::copy(now + from, now + to, was + from);
    return true;
}

// Where the cells painted in within `area` differ from what `seen` holds, which then takes what
// they show. A text cell whose record changed counts whole.
Rect takeChanges(Seen& seen, const Rect& area) {
    Rect changed;
    if (area.empty()) {
        return changed;
    }
    for (int row = area.top / CellHeight; row * CellHeight < area.bottom; ++row) {
        for (int column = area.left / CellWidth; column * CellWidth < area.right; ++column) {
            auto at = static_cast<std::size_t>(row * TextColumns + column);
            if (!seen.painted[at]) {
                continue;
            }
            seen.painted[at] = false;
            int left = column * CellWidth, top = row * CellHeight, from = 0, to = 0;
            if (screen.cells[at] != seen.cells[at]) {
                seen.cells[at] = screen.cells[at];
                changed.grow(Rect{left, top, left + CellWidth, top + CellHeight});
            }
            for (int y = top; y < top + CellHeight; ++y) {
                auto pixel = static_cast<std::size_t>(y * ScreenWidth + left);
                if (takeRun(&screen.pixels[pixel], &seen.pixels[pixel], CellWidth, from, to)) {
                    changed.grow(Rect{left + from, y, left + to, y + 1});
                }
            }
        }
    }
    return changed;
}

void clearAll() {
    screen.pixels.fill(0);
    screen.cells.fill(TextCell{});
    notePainted(WholeScreen);
    ++screen.clears;
    screen.row = 1;
    screen.column = 1;
}

void lineEnd() {
    screen.column = 1;
    if (screen.row < TextRows - 1) {
        ++screen.row;
        return;
    }
    // On rows 29 and 30 the text rows 1..29 scroll up one row; row 30 stays as it is.
    constexpr int rowPixels = ScreenWidth * CellHeight;
    constexpr int scrolledRows = TextRows - 1;
    std::copy(screen.pixels.begin() + rowPixels, screen.pixels.begin() + scrolledRows * rowPixels,
              screen.pixels.begin());
    std::fill(screen.pixels.begin() + (scrolledRows - 1) * rowPixels,
              screen.pixels.begin() + scrolledRows * rowPixels, std::uint8_t{0});
    std::copy(screen.cells.begin() + TextColumns, screen.cells.begin() + scrolledRows * TextColumns,
              screen.cells.begin());
    std::fill(screen.cells.begin() + (scrolledRows - 1) * TextColumns,
              screen.cells.begin() + scrolledRows * TextColumns, TextCell{});
    notePainted(Rect{0, 0, ScreenWidth, scrolledRows * CellHeight});
    screen.row = scrolledRows;
}

// The character in the text colour in the cell at row and column (from 1), whatever it showed.
void drawCharacter(int row, int column, std::uint8_t character) {
    const Glyph& glyph = Font8x16[character];
    int left = (column - 1) * CellWidth;
    int top = (row - 1) * CellHeight;
    auto color = static_cast<std::uint8_t>(screen.textColor);
    for (int y = 0; y < CellHeight; ++y) {
        std::uint8_t bits = glyph[static_cast<std::size_t>(y)];
        for (int x = 0; x < CellWidth; ++x) {
            screen.pixels[static_cast<std::size_t>((top + y) * ScreenWidth + left + x)] =
                (bits & (0x80 >> x)) ? color : std::uint8_t{0};
        }
    }
    notePainted(Rect{left, top, left + CellWidth, top + CellHeight});
    screen.cells[static_cast<std::size_t>((row - 1) * TextColumns + column - 1)] = {character,
                                                                                    color, true};
}

void printItem(std::string_view item, LineEnd end) {
    int columnsLeft = TextColumns - screen.column + 1;
    if (static_cast<int>(item.size()) > columnsLeft && screen.column != 1) {
        lineEnd();
    }
    while (!item.empty()) {
        // The characters that fit on the row. A cell still showing the very character in this
        // colour, as when the game prints its texts again, needs no pixels written.
        int row = screen.row, column = screen.column;
        auto fit = std::min(item.size(), static_cast<std::size_t>(TextColumns + 1 - column));
        auto color = static_cast<std::uint8_t>(screen.textColor);
        const TextCell* cell =
            &screen.cells[static_cast<std::size_t>((row - 1) * TextColumns + column - 1)];
        for (std::size_t i = 0; i < fit; ++i, ++cell) {
            auto character = static_cast<std::uint8_t>(item[i]);
            if (!(cell->printed && cell->character == character && cell->color == color)) {
                drawCharacter(row, column + static_cast<int>(i), character);
            }
        }
        screen.column = column + static_cast<int>(fit);
        item.remove_prefix(fit);
        if (screen.column > TextColumns) {
            lineEnd();
        }
    }
    if (end == WithLineEnd) {
        lineEnd();
    }
}

}  // namespace

void notePainted(const Rect& area) {
    screen.painted.grow(area);
    if (recorded) {
        recordedArea.grow(area);
    }
    for (Seen* seen : {&shown, recorded.get()}) {
        if (!seen) {
            continue;
        }
        for (int row = area.top / CellHeight; row * CellHeight < area.bottom; ++row) {
            for (int column = area.left / CellWidth; column * CellWidth < area.right; ++column) {
                seen->painted[static_cast<std::size_t>(row * TextColumns + column)] = true;
            }
        }
    }
}

const ScreenState& screenState() {
    return screen;
}

Frame currentFrame() {
    return Frame{screen.pixels,  screen.cells, screen.painted,
                 screen.version, magnified,    screen.clears};
}

Frame takeFrame() {
    Rect changed = takeChanges(shown, screen.painted);
    screen.painted = Rect{};
    if (!changed.empty()) {
        ++screen.version;
    }
    return Frame{screen.pixels, screen.cells, changed, screen.version, magnified, screen.clears};
}

void recordScreens(bool record) {
    recorded = record ? std::make_unique<Seen>() : nullptr;
    recordedArea = Rect{};
}

Frame takeRecordedFrame() {
    Rect changed;
    if (recorded) {
        changed = takeChanges(*recorded, recordedArea);
        recordedArea = Rect{};
    }
    return Frame{screen.pixels, screen.cells, changed, screen.version, magnified};
}

void resetScreen() {
    // Built in place: an assignment would first build the whole new state on the stack.
    std::destroy_at(&screen);
    std::construct_at(&screen);
    std::destroy_at(&shown);
    std::construct_at(&shown);
    if (recorded) {
        std::destroy_at(recorded.get());
        std::construct_at(recorded.get());
    }
    recordedArea = Rect{};
}

void setScreenMode() {
    clearAll();
    screen.textColor = 15;
}

void setTextColor(float color) {
    int c = nearestInteger(color);
    if (c < 0 || c > 15) {
        fatalError("Illegal function call", "SCREEN", 0x0044);
    }
    screen.textColor = c;
}

void locate(float row, float column) {
    int r = nearestInteger(row);
    int c = nearestInteger(column);
    if (r < 1 || r > TextRows || c < 1 || c > TextColumns) {
        fatalError("Illegal function call", "SCREEN", 0x0068);
    }
    screen.row = r;
    screen.column = c;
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

bool textShownAt(int row, int column, std::string_view text) {
    if (row < 1 || row > TextRows || column < 1 ||
        column + static_cast<int>(text.size()) - 1 > TextColumns) {
        return false;
    }
    const TextCell* cell =
        &screen.cells[static_cast<std::size_t>((row - 1) * TextColumns + column - 1)];
    for (char c : text) {
        if (!cell->printed || cell->character != static_cast<std::uint8_t>(c)) {
            return false;
        }
        ++cell;
    }
    return true;
}

void nameMagnifiedRegion(float x1, float y1, float x2, float y2) {
    int ax = pixelCoordinate(x1), ay = pixelCoordinate(y1);
    int bx = pixelCoordinate(x2), by = pixelCoordinate(y2);
    magnified =
        Rect{std::min(ax, bx), std::min(ay, by), std::max(ax, bx) + 1, std::max(ay, by) + 1};
}

}  // namespace console
