// Where the screen's picture goes inside the window.
#pragma once

#include "console/presenter.h"

namespace console {

// The picture's place in a drawing area of this many pixels: the largest whole scale that fits,
// centred, with black bars around; an area smaller than the screen shows it shrunk whole.
Rect pictureRect(int areaWidth, int areaHeight);

// The whole scale at which the window opens on a display area of this size, leaving room for
// the window's decorations; at least 1.
int openingScale(int usableWidth, int usableHeight);

}  // namespace console
