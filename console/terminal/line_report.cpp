/*
 * Turns a screen into words, then turns the difference between two such readings into lines.
 * Nothing is remembered here: the caller keeps the last reading it told and passes it as `before`
 * next time.
 */
#include "console/terminal/line_report.h"

#include "console/text_rows.h"

namespace console::terminal {

namespace {

// Compares lit cells only, so a moved frame does not make a row differ.
bool rowDiffers(const BoardView& a, const BoardView& b, int row) {
    for (int column = 0; column < a.columns; ++column) {
        if (a.isLit(row, column) != b.isLit(row, column)) {
            return true;
        }
    }
    return false;
}

std::string boardRow(const BoardView& board, int row) {
    std::string line = "Row " + std::to_string(row + 1) + ":";
    for (int column = 0; column < board.columns; ++column) {
        line += board.isLit(row, column) ? " lit" : " dark";
    }
    return line + "\n";
}

std::string frameLine(const BoardView& board) {
    return "Frame: row " + std::to_string(board.frameRow + 1) + ", column " +
           std::to_string(board.frameColumn + 1) + "\n";
}

}  // namespace

ScreenWords readScreen(const Frame& frame, const BoardView& board) {
    ScreenWords words;
    for (int row = 0; row < TextRows; ++row) {
        words.rows[static_cast<std::size_t>(row)] = textRow(frame, row);
    }
    words.board = board;
    words.clears = frame.clears;
    return words;
}

std::string linesFor(const ScreenWords* before, const ScreenWords& now) {
    bool anew = !before || before->clears != now.clears;
    std::string out;
    for (std::size_t row = 0; row < now.rows.size(); ++row) {
        // `anew` is tested first because `before` may be null. A row that has become empty adds no
        // line.
        if (!now.rows[row].empty() && (anew || now.rows[row] != before->rows[row])) {
            out += now.rows[row] + "\n";
        }
    }
    const BoardView& board = now.board;
    if (!board.shown()) {
        return out;
    }
    // A board that was not shown before counts as new even without a clear, so all its rows are
    // told.
    const BoardView* was = anew || !before->board.shown() ? nullptr : &before->board;
    bool cellsChanged = !was || was->lit != board.lit;
    for (int row = 0; row < board.rows; ++row) {
        // If a press changes rows 0 and 1 of five, two lines follow; the same change without
        // `pressed` gives five.
        if (!was || (cellsChanged && (!board.pressed || rowDiffers(*was, board, row)))) {
            out += boardRow(board, row);
        }
    }
    // With no earlier board the frame's cell is told even if it has not moved.
    if (board.framed() &&
        (!was || was->frameRow != board.frameRow || was->frameColumn != board.frameColumn)) {
        out += frameLine(board);
    }
    return out;
}

}  // namespace console::terminal
