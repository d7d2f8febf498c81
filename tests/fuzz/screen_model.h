// What the fuzzing harness expects of the game after each key, worked out from the keys alone.
#pragma once

#include "console/text.h"

namespace fuzz {

enum class Screen { Title, Selection, Editor, Play, Ended };

struct CellAt {
    int column = 0;
    int row = 0;
};

struct ScreenModel {
    Screen screen = Screen::Title;
    float mode = 0;  // Normal until the random setup or the editor says otherwise
    int moves = 0;   // Enter presses since play last started or restarted
    CellAt cursor;   // the play frame
    CellAt editCursor;
    int puzzle = 0;            // the selection screen's puzzle number
    bool playEntered = false;  // play began (again) with this key: a new starting board
    bool restarted = false;    // this key was Escape in play

    // Follows one key through the rules of the screen in front of the player.
    void apply(const console::Text& key);
};

}  // namespace fuzz
