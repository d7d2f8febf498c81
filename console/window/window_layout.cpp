#include "console/window/window_layout.h"

#include <algorithm>
#include <cstdint>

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

std::optional<ScreenPoint> screenPointAt(int windowX, int windowY, PixelSize window,
                                         PixelSize drawable) {
    if (window.width <= 0 || window.height <= 0 || drawable.width <= 0 || drawable.height <= 0) {
        return std::nullopt;
    }
    // The drawable's pixel under the middle of the window's point.
    auto pixelOf = [](int at, int windowLength, int drawableLength) {
        return static_cast<int>((2 * std::int64_t{at} + 1) * drawableLength /
                                (2 * std::int64_t{windowLength}));
    };
    int x = pixelOf(windowX, window.width, drawable.width);
    int y = pixelOf(windowY, window.height, drawable.height);
    Rect picture = pictureRect(drawable.width, drawable.height);
    if (windowX < 0 || windowY < 0 || x < picture.left || y < picture.top || x >= picture.right ||
        y >= picture.bottom) {
        return std::nullopt;
    }
    // As the picture is drawn: each pixel shows the screen pixel under its top-left corner.
    return ScreenPoint{(x - picture.left) * ScreenWidth / (picture.right - picture.left),
                       (y - picture.top) * ScreenHeight / (picture.bottom - picture.top)};
}

int openingScale(int usableWidth, int usableHeight) {
    constexpr int Decorations = 64;  // title bar and borders
    int scale = std::min((usableWidth - Decorations) / ScreenWidth,
                         (usableHeight - Decorations) / ScreenHeight);
    return std::max(scale, 1);
}

}  // namespace console
