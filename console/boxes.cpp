// drawBox and fillBox: each pixel compared and painted. What a frame shows as changed is worked
// out when it is handed out (takeFrame), so painting only keeps the rectangle it touched.
#include <algorithm>

#include "console/private/drawing_arguments.h"
#include "console/private/screen_services.h"
#include "console/screen.h"

namespace console {

namespace {

// A pixel that changes un-records its cell's text.
void setPixel(int x, int y, std::uint8_t color) {
    if (x < 0 || y < 0 || x >= ScreenWidth || y >= ScreenHeight) {
        return;
    }
    std::uint8_t& pixel = screen.pixels[static_cast<std::size_t>(y * ScreenWidth + x)];
    if (pixel == color) {
        return;
    }
    pixel = color;
    screen.cells[static_cast<std::size_t>(y / CellHeight * TextColumns + x / CellWidth)].printed =
        false;
    notePainted(Rect{x, y, x + 1, y + 1});
}

// A row of pixels from `left` to `right`, on the screen.
void setRow(int left, int right, int y, std::uint8_t color) {
    std::uint8_t* line = &screen.pixels[static_cast<std::size_t>(y * ScreenWidth)];
    TextCell* cells = &screen.cells[static_cast<std::size_t>(y / CellHeight * TextColumns)];
    int first = -1, last = -1;
    for (int x = left; x <= right; ++x) {
        if (line[x] != color) {
            line[x] = color;
            cells[x / CellWidth].printed = false;
            first = first < 0 ? x : first;
            last = x;
        }
    }
    if (first >= 0) {
        notePainted(Rect{first, y, last + 1, y + 1});
    }
}

}  // namespace

void drawBox(float x1, float y1, float x2, float y2, float color) {
    Shape box = shapeOf(x1, y1, x2, y2, color);
    int left = std::max(box.left, 0), right = std::min(box.right, ScreenWidth - 1);
    int top = std::max(box.top, 0), bottom = std::min(box.bottom, ScreenHeight - 1);
    if (left <= right) {
        for (int y : {box.top, box.bottom}) {
            if (y >= 0 && y < ScreenHeight) {
                setRow(left, right, y, box.color);
            }
        }
    }
    for (int y = top; y <= bottom; ++y) {
        setPixel(box.left, y, box.color);
        setPixel(box.right, y, box.color);
    }
}

void fillBox(float x1, float y1, float x2, float y2, float color) {
    Shape box = shapeOf(x1, y1, x2, y2, color);
    int left = std::max(box.left, 0), right = std::min(box.right, ScreenWidth - 1);
    int top = std::max(box.top, 0), bottom = std::min(box.bottom, ScreenHeight - 1);
    for (int y = top; left <= right && y <= bottom; ++y) {
        setRow(left, right, y, box.color);
    }
}

}  // namespace console
