#include "console/window/window_layout.h"

#include <algorithm>

namespace console {

Rect pictureRect(int areaWidth, int areaHeight) {
    int scale = std::min(areaWidth / ScreenWidth, areaHeight / ScreenHeight);
    int width = ScreenWidth * scale;
    int height = ScreenHeight * scale;
    if (scale == 0) {
        // Too small for the screen at its own size: keep the 4:3 shape, shrunk.
        if (areaWidth * ScreenHeight <= areaHeight * ScreenWidth) {
            width = areaWidth;
            height = areaWidth * ScreenHeight / ScreenWidth;
        } else {
            height = areaHeight;
            width = areaHeight * ScreenWidth / ScreenHeight;
        }
    }
    int left = (areaWidth - width) / 2;
    int top = (areaHeight - height) / 2;
    return {left, top, left + width, top + height};
}

int openingScale(int usableWidth, int usableHeight) {
    constexpr int Decorations = 64;  // title bar and borders
    int scale = std::min((usableWidth - Decorations) / ScreenWidth,
                         (usableHeight - Decorations) / ScreenHeight);
    return std::max(scale, 1);
}

}  // namespace console
