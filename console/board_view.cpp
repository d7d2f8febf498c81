/*
 * Keeps one replaceable callback and asks it afresh for each view, so nothing is cached.
 */
#include "console/board_view.h"

namespace console {

namespace {
BoardDescriber describer = nullptr;
}  // namespace

void setBoardDescriber(BoardDescriber describe) {
    describer = describe;
}

BoardView shownBoard() {
    return describer ? describer() : BoardView{};
}

}  // namespace console
