/*
 * Steps a small state machine one key at a time, changing screen, frames, move count and board by
 * plain rules that a harness can compare with the running game. Each apply call first clears the
 * one-key flags, then acts on the current screen alone. The board comes from the book, the editor
 * or takeRandomBoard, which must follow a key that starts random play.
 */
#include "fuzz/screen_model.h"

#include <string_view>

#include "game/puzzle_book.h"
#include "game/state.h"

namespace fuzz {

namespace {

// The explicit length 2 keeps the leading zero byte, where a plain C string would end.
const console::Text Up("\0H", 2), Down("\0P", 2), Left("\0K", 2), Right("\0M", 2);
const console::Text Enter("\r"), Escape("\x1b");

void step(CellAt& at, const console::Text& key) {
    if (key == Left && at.column > 0)
        at.column--;
    if (key == Right && at.column < 4)
        at.column++;
    if (key == Up && at.row > 0)
        at.row--;
    if (key == Down && at.row < 4)
        at.row++;
}

// Positions off the grid are ignored, so callers may pass neighbours unchecked. Without the column
// test, column 5 of row 2 would give index 15, the first cell of row 3.
void toggle(BoardCells& board, int column, int row) {
    if (column >= 0 && column <= 4 && row >= 0 && row <= 4) {
        board[static_cast<std::size_t>(row * 5 + column)] ^= true;
    }
}

}  // namespace

BoardCells bookPuzzle(int n) {
    // A label line, then five lines of five digits with commas between.
    BoardCells cells{};
    std::size_t cell = 0;
    for (int line = 1; line <= 5; ++line) {
        for (char c : PuzzleBook[(n - 1) * 6 + line]) {
            if ((c == '0' || c == '1') && cell < cells.size()) {
                cells[cell++] = c == '1';
            }
        }
    }
    return cells;
}

void ScreenModel::apply(const console::Text& key) {
    playEntered = false;
    restarted = false;
    screenEntered = false;
    auto enterPlay = [this] {
        screen = Screen::Play;
        moves = 0;
        cursor = {};
        // Copies the board as it stands, so callers must have it ready before entering play.
        startBoard = board;
        playEntered = true;
        screenEntered = true;
    };
    switch (screen) {
        case Screen::Title:
            if (key == "1") {
                screen = Screen::Selection;
                puzzle = 1;
                board = bookPuzzle(puzzle);
                screenEntered = true;
            } else if (key == "2") {
                mode = Random;
                enterPlay();
            } else if (key == "3") {
                screen = Screen::Editor;
                mode = Custom;
                editCursor = {};
                screenEntered = true;
            }
            break;
        case Screen::Selection:
            if (key == Left && puzzle > 1)
                puzzle--;
            if (key == Right && puzzle < 5)
                puzzle++;
            // Must come before enterPlay, which saves this board as the starting one.
            board = bookPuzzle(puzzle);  // read again for every key
            if (key == Enter)
                enterPlay();
            break;
        case Screen::Editor:
            step(editCursor, key);
            if (key == Enter)
                toggle(board, editCursor.column, editCursor.row);
            if (key == Escape) {
                enterPlay();
            } else {
                editorFrameShown = true;
            }
            break;
        case Screen::Play:
            step(cursor, key);
            if (key == "q" || key == "Q") {
                screen = Screen::Ended;
            } else if (key == Enter) {
                moves++;
                // The press rule: the cell and its up to four neighbours.
                toggle(board, cursor.column, cursor.row);
                toggle(board, cursor.column - 1, cursor.row);
                toggle(board, cursor.column + 1, cursor.row);
                toggle(board, cursor.column, cursor.row - 1);
                toggle(board, cursor.column, cursor.row + 1);
            } else if (key == Escape) {
                moves = 0;
                cursor = {};
                // Normal play rereads the book; the other modes have only the saved copy to return
                // to.
                board = mode == Normal ? bookPuzzle(puzzle) : startBoard;
                restarted = true;
            }
            break;
        case Screen::Ended:
            break;
    }
}

void ScreenModel::takeRandomBoard(const BoardCells& cells) {
    board = cells;
    // enterPlay saved the board from before the random setup; replacing it makes a later Escape
    // restore the right one.
    startBoard = cells;
}

}  // namespace fuzz
