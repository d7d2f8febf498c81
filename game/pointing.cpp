#include "game/pointing.h"

#include <string_view>

#include "console/frame.h"
#include "console/key_texts.h"
#include "console/keyboard.h"
#include "console/numbers.h"
#include "console/screen.h"
#include "game/board_view.h"
#include "game/layout.h"
#include "game/shown.h"
#include "game/state.h"

using namespace console;

namespace {

// Whether (x, y) lies on the characters `from` to `to` (from 0) of `text`.
bool onText(const ScreenText& text, int x, int y, std::size_t from, std::size_t to) {
    int column = x / CellWidth + 1 - nearestInteger(text.Column);
    return y / CellHeight + 1 == nearestInteger(text.Row) && column >= static_cast<int>(from) &&
           column < static_cast<int>(to);
}
bool onText(const ScreenText& text, int x, int y) {
    return onText(text, x, y, 0, text.Text.size());
}
// The selection hint's triangle `triangle` (◄ or ►).
bool onTriangle(int x, int y, char triangle) {
    std::size_t at = SelectionHint.Text.find(triangle);
    return onText(SelectionHint, x, y, at, at + 1);
}

// The board's cells lie from (0, 0) to the last outline; a point on a shared outline takes the
// cell to its right or below it, the last outline the last cell.
bool onBoard(int x, int y) {
    int last = nearestInteger(BoardPixels);
    return x >= 0 && y >= 0 && x <= last && y <= last;
}
int cellOf(int pixel) {
    int cell = pixel / nearestInteger(CellPixels), last = nearestInteger(BoardCells) - 1;
    return cell < last ? cell : last;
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
    if (shown(PlayHint)) {
        if (onBoard(x, y)) {
            return pressAt(Cursor, x, y);
        }
        return onText(PlayHint, x, y) ? std::vector<Text>{Text(EscapeKey)} : std::vector<Text>{};
    }
    if (shown(EditorHint)) {
        if (onBoard(x, y)) {
            return pressAt(EditCursor, x, y);
        }
        return onText(EditorHint, x, y) ? std::vector<Text>{Text(EscapeKey)} : std::vector<Text>{};
    }
    if (shown(SelectionHint)) {
        if (onBoard(x, y)) {
            return {Text(EnterKey)};
        }
        if (onTriangle(x, y, '\x11')) {
            return {Text(LeftArrow)};
        }
        if (onTriangle(x, y, '\x10')) {
            return {Text(RightArrow)};
        }
        return {};
    }
    for (const ScreenText& line : MenuLines) {
        if (shown(line) && onText(line, x, y)) {
            return {Text(line.Text.substr(0, 1))};
        }
    }
    return {};
}

void offerPointing() {
    setPointKeys(keysForPoint);
    nameMagnifiedRegion(0, 0, BoardPixels, BoardPixels);
    setBoardDescriber(describeBoard);
}
