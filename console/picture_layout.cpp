#include "console/picture_layout.h"

#include <algorithm>
#include <cstdint>

namespace console {

namespace {

// The picture at the largest size of its shape that fits the area.
Rect filling(int areaWidth, int areaHeight) {
    int width = areaWidth;
    int height = areaWidth * ScreenHeight / ScreenWidth;
    if (std::int64_t{areaWidth} * ScreenHeight > std::int64_t{areaHeight} * ScreenWidth) {
        height = areaHeight;
        width = areaHeight * ScreenWidth / ScreenHeight;
    }
    int left = (areaWidth - width) / 2;
    int top = (areaHeight - height) / 2;
    return {left, top, left + width, top + height};
}

}  // namespace

Rect pictureRect(int areaWidth, int areaHeight, bool fill) {
    int scale = std::min(areaWidth / ScreenWidth, areaHeight / ScreenHeight);
    if (scale == 0) {
        return filling(areaWidth, areaHeight);  // too small for the screen: shrunk
    }
    Rect filled = filling(areaWidth, areaHeight);
    // The whole scale below four fifths of the filling one: as the page does.
    if (fill && 5 * ScreenWidth * scale < 4 * (filled.right - filled.left)) {
        return filled;
    }
    int width = ScreenWidth * scale;
    int height = ScreenHeight * scale;
    int left = (areaWidth - width) / 2;
    int top = (areaHeight - height) / 2;
    return {left, top, left + width, top + height};
}

std::optional<ScreenPoint> screenPointAt(int windowX, int windowY, PixelSize window,
                                         PixelSize drawable, bool fill) {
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
    Rect picture = pictureRect(drawable.width, drawable.height, fill);
    if (windowX < 0 || windowY < 0 || x < picture.left || y < picture.top || x >= picture.right ||
        y >= picture.bottom) {
        return std::nullopt;
    }
    // As the picture is drawn: each pixel shows the screen pixel under its top-left corner.
    return ScreenPoint{(x - picture.left) * ScreenWidth / (picture.right - picture.left),
                       (y - picture.top) * ScreenHeight / (picture.bottom - picture.top)};
}

int openingScale(PixelSize workArea, PixelSize frame) {
    int scale = std::min((workArea.width - frame.width) / ScreenWidth,
                         (workArea.height - frame.height) / ScreenHeight);
    return std::max(scale, 1);
}

}  // namespace console
