// Where the screen goes in the window's client area: at the largest whole scale that fits,
// centred, and which screen pixel a point of the client area shows.
#pragma once

#include <optional>

#include "console/frame.h"

namespace console {

// The picture's place in a client area of `width` × `height` pixels. At scale 1 or more every
// screen pixel is a square of whole pixels; a smaller area gets the screen shrunk to fit, 4:3.
Rect win32PictureRect(int width, int height);

struct Win32Point {
    int x = 0;
    int y = 0;
};

// The screen pixel under client pixel (x, y), or nullopt in the bars around the picture.
std::optional<Win32Point> win32ScreenPoint(int x, int y, int width, int height);

// The whole scale the window opens at: the largest whose window fits the monitor's work area
// of `workWidth` × `workHeight` pixels, given the pixels the frame adds, and at least 1.
int win32OpeningScale(int workWidth, int workHeight, int frameWidth, int frameHeight);

}  // namespace console
