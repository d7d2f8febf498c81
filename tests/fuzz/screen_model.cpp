#include "fuzz/screen_model.h"

#include "game/state.h"

namespace fuzz {

namespace {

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

}  // namespace

void ScreenModel::apply(const console::Text& key) {
    playEntered = false;
    restarted = false;
    auto enterPlay = [this] {
        screen = Screen::Play;
        moves = 0;
        cursor = {};
        playEntered = true;
    };
    switch (screen) {
        case Screen::Title:
            if (key == "1") {
                screen = Screen::Selection;
                puzzle = 1;
            } else if (key == "2") {
                mode = Random;
                enterPlay();
            } else if (key == "3") {
                screen = Screen::Editor;
                mode = Custom;
                editCursor = {};
            }
            break;
        case Screen::Selection:
            if (key == Left && puzzle > 1)
                puzzle--;
            if (key == Right && puzzle < 5)
                puzzle++;
            if (key == Enter)
                enterPlay();
            break;
        case Screen::Editor:
            step(editCursor, key);
            if (key == Escape)
                enterPlay();
            break;
        case Screen::Play:
            step(cursor, key);
            if (key == "q" || key == "Q") {
                screen = Screen::Ended;
            } else if (key == Enter) {
                moves++;
            } else if (key == Escape) {
                moves = 0;
                cursor = {};
                restarted = true;
            }
            break;
        case Screen::Ended:
            break;
    }
}

}  // namespace fuzz
