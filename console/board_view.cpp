#include "console/board_view.h"

#include <bit>

namespace console {

namespace {
BoardDescriber describer = nullptr;
}  // namespace

int BoardView::litCount() const {
    return std::popcount(lit);
}

int BoardView::cellX(int column) const {
    return area.left + (2 * column + 1) * (area.right - area.left) / (2 * columns);
}

int BoardView::cellY(int row) const {
    return area.top + (2 * row + 1) * (area.bottom - area.top) / (2 * rows);
}

void setBoardDescriber(BoardDescriber describe) {
    describer = describe;
}

BoardView shownBoard() {
    return describer ? describer() : BoardView{};
}

}  // namespace console
