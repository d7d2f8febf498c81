/*
 * Fits the game's screen into a window area and turns window positions back into screen pixels.
 * Both use the rectangle from win32PictureRect, whose right and bottom are exclusive.
 */
#include "console/win32/win32_layout.h"

#include <algorithm>

namespace console {

Rect win32PictureRect(int width, int height) {
    // Whole-number scales keep screen pixels equally large: 1400×1000 gives scale 2, a 1280×960
    // picture and margins of 60 and 20.
    int scale = std::min(width / ScreenWidth, height / ScreenHeight);
    int pictureWidth = ScreenWidth * scale;
    int pictureHeight = ScreenHeight * scale;
    if (scale == 0) {
        // Cross-multiplying compares the proportions without rounding. An area of 600×480 is
        // limited by its width, giving 600×450 with 15 rows above.
        if (width * ScreenHeight <= height * ScreenWidth) {
            pictureWidth = width;
            pictureHeight = width * ScreenHeight / ScreenWidth;
        } else {
            pictureHeight = height;
            pictureWidth = height * ScreenWidth / ScreenHeight;
        }
    }
    int left = (width - pictureWidth) / 2;
    int top = (height - pictureHeight) / 2;
    return {left, top, left + pictureWidth, top + pictureHeight};
}

std::optional<Win32Point> win32ScreenPoint(int x, int y, int width, int height) {
    Rect picture = win32PictureRect(width, height);
    // The empty test also keeps the divisions below from dividing by zero.
    if (picture.empty() || x < picture.left || y < picture.top || x >= picture.right ||
        y >= picture.bottom) {
        return std::nullopt;
    }
    // As StretchDIBits draws it: each pixel shows the screen pixel under its top-left corner.
    return Win32Point{(x - picture.left) * ScreenWidth / (picture.right - picture.left),
                      (y - picture.top) * ScreenHeight / (picture.bottom - picture.top)};
}

int win32OpeningScale(int workWidth, int workHeight, int frameWidth, int frameHeight) {
    // The frame's share comes off first; a work area too small for even one screen still gets
    // scale 1.
    int scale =
        std::min((workWidth - frameWidth) / ScreenWidth, (workHeight - frameHeight) / ScreenHeight);
    return std::max(scale, 1);
}

}  // namespace console
