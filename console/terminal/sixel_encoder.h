// A rectangle of the screen as a sixel image, one colour register per VGA colour.
#pragma once

#include <string>

#include "console/presenter.h"

namespace console::terminal {

// A DCS sixel string drawing `rect` of the frame's pixels at the cursor, colour register n
// holding VGA colour n. Bits a colour does not set stay transparent, so the last band of six
// rows does not paint below the rectangle.
std::string encodeSixel(const Frame& frame, Rect rect);

}  // namespace console::terminal
