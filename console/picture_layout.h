// Where the screen's picture goes in a window's drawing area, for the presenters that show it
// in a window of their own: the largest whole scale that fits, centred, and back from a point.
#pragma once

#include <optional>

#include "console/frame.h"

namespace console {

struct PixelSize {
    int width = 0;
    int height = 0;
};

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// The picture's place in a drawing area of this many pixels: the largest whole scale that fits,
// centred, with black bars around; an area smaller than the screen shows it shrunk whole. With
// `fill` (fullscreen), where that whole scale would leave a fifth or more of the room unused,
// the picture fills the area instead, keeping its 4:3 shape, at a scale that is not whole
// (drawn sharp all the same, see window_scaling.h).
Rect pictureRect(int areaWidth, int areaHeight, bool fill = false);

// The screen pixel shown under a point of the window, as a person sees it: (windowX, windowY)
// in the window's coordinates, which on a HiDPI display count fewer than the `drawable`'s
// pixels; the picture placed in the drawable by pictureRect. Nullopt in the black bars, or
// when either size is unknown.
std::optional<ScreenPoint> screenPointAt(int windowX, int windowY, PixelSize window,
                                         PixelSize drawable, bool fill = false);

// The whole scale at which the window opens on the work area the window manager leaves to
// windows, with room for the window's frame (`frame`: its decorations' width and height
// together); at least 1.
int openingScale(PixelSize workArea, PixelSize frame);

}  // namespace console
