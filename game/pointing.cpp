#include "game/pointing.h"

#include <string_view>

#include "console/frame.h"
#include "console/key_texts.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "game/state.h"

using namespace console;

namespace {

// The screen is known by a text that only it shows, where it shows it (rows and columns from
// 1); every text stands on one row.
struct ShownText {
    int Row;
    int Column;
    std::string_view Text;

    bool shown() const { return textShownAt(Row, Column, Text); }
    bool holds(int x, int y) const {
        return y / CellHeight + 1 == Row && x / CellWidth + 1 >= Column &&
               x / CellWidth + 1 < Column + static_cast<int>(Text.size());
    }
};

constexpr ShownText MenuLines[] = {
    {12, 20, "1) Normal Mode"}, {13, 20, "2) Random Mode"}, {14, 20, "3) Cutsom Mode"}};
constexpr ShownText SelectionHint{18, 20, "Press \x11 and \x10 to select"};
constexpr ShownText LeftTriangle{18, 26, "\x11"};
constexpr ShownText RightTriangle{18, 32, "\x10"};
constexpr ShownText EditorHint{10, 30, "Press escape to play"};
constexpr ShownText PlayHint{10, 1, "Press escape to restart"};

// The board's cells lie from (0, 0) to (50, 50); a point on a shared outline takes the cell
// to its right or below it, the last outline the last cell.
bool onBoard(int x, int y) {
    return x >= 0 && y >= 0 && x <= 50 && y <= 50;
}
int cellOf(int pixel) {
    return pixel / 10 < 4 ? pixel / 10 : 4;
}

// The arrows that bring a frame from `frame` to the cell under (x, y), then Enter.
std::vector<Text> pressAt(const CellPosition& frame, int x, int y) {
    std::vector<Text> keys;
    int column = static_cast<int>(frame.Column), row = static_cast<int>(frame.Row);
    for (; column < cellOf(x); ++column) {
        keys.emplace_back(RightArrow);
    }
    for (; column > cellOf(x); --column) {
        keys.emplace_back(LeftArrow);
    }
    for (; row < cellOf(y); ++row) {
        keys.emplace_back(DownArrow);
    }
    for (; row > cellOf(y); --row) {
        keys.emplace_back(UpArrow);
    }
    keys.emplace_back(EnterKey);
    return keys;
}

}  // namespace

std::vector<Text> keysForPoint(int x, int y) {
    if (PlayHint.shown()) {
        if (onBoard(x, y)) {
            return pressAt(Cursor, x, y);
        }
        return PlayHint.holds(x, y) ? std::vector<Text>{Text(EscapeKey)} : std::vector<Text>{};
    }
    if (EditorHint.shown()) {
        if (onBoard(x, y)) {
            return pressAt(EditCursor, x, y);
        }
        return EditorHint.holds(x, y) ? std::vector<Text>{Text(EscapeKey)} : std::vector<Text>{};
    }
    if (SelectionHint.shown()) {
        if (onBoard(x, y)) {
            return {Text(EnterKey)};
        }
        if (LeftTriangle.holds(x, y)) {
            return {Text(LeftArrow)};
        }
        if (RightTriangle.holds(x, y)) {
            return {Text(RightArrow)};
        }
        return {};
    }
    for (const ShownText& line : MenuLines) {
        if (line.shown() && line.holds(x, y)) {
            return {Text(line.Text.substr(0, 1))};
        }
    }
    return {};
}

void offerPointing() {
    setPointKeys(keysForPoint);
    nameMagnifiedRegion(0, 0, 50, 50);
}
