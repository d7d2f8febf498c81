// The screen in kitty's graphics protocol: one image, shown at the cursor in its own pixels,
// whose rectangles are rewritten as the screen changes.
#pragma once

#include <string>

#include "console/presenter.h"

namespace console::terminal {

inline constexpr int KittyImageId = 7;

// Sends the whole screen as image KittyImageId and shows it at the cursor, the cursor staying.
std::string kittyShowScreen(const Frame& frame);

// Rewrites `rect` of the image's pixels; the terminal redraws where it is shown.
std::string kittyUpdateRect(const Frame& frame, Rect rect);

// Deletes the image and what shows it.
std::string kittyDelete();

}  // namespace console::terminal
