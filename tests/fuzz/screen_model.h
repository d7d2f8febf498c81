// What the fuzzing harness expects of the game after each key, worked out from the keys alone:
// the screen in front of the player, the frames, the move count and the board.
#pragma once

#include <array>

#include "console/text.h"

namespace fuzz {

enum class Screen { Title, Selection, Editor, Play, Ended };

struct CellAt {
    int column = 0;
    int row = 0;
    bool operator==(const CellAt&) const = default;
};

// The 25 cells row by row from the top left, true for lit.
using BoardCells = std::array<bool, 25>;

// The built-in puzzle n (1 to 5), read from the book's lines by a reader of its own.
BoardCells bookPuzzle(int n);

struct ScreenModel {
    Screen screen = Screen::Title;
    float mode = 0;  // Normal until the random setup or the editor says otherwise
    int moves = 0;   // Enter presses since play last started or restarted
    CellAt cursor;   // the play frame
    CellAt editCursor;
    int puzzle = 0;  // the selection screen's puzzle number
    // The board shown, once one is; a random puzzle's starting board comes from the game
    // (takeRandomBoard), as the keys cannot tell it.
    BoardCells board{};
    BoardCells startBoard{};
    bool editorFrameShown = false;  // the editor shows its frame after a key that is not Escape
    bool playEntered = false;       // play began (again) with this key: a new starting board
    bool restarted = false;         // this key was Escape in play
    bool screenEntered = false;     // this key brought another screen

    // Follows one key through the rules of the screen in front of the player.
    void apply(const console::Text& key);
    // The random setup's starting board, as the game made it.
    void takeRandomBoard(const BoardCells& cells);

    bool showsBoard() const { return screen != Screen::Title && screen != Screen::Ended; }
    // Where the frame stands, if it is shown.
    bool frameShown() const {
        return screen == Screen::Play || (screen == Screen::Editor && editorFrameShown);
    }
    CellAt frame() const { return screen == Screen::Play ? cursor : editCursor; }
};

}  // namespace fuzz
