// The screen as a person would read it: text cells and their colours.
#pragma once

#include <string>

#include "console/frame.h"

namespace console {

// 30 lines of 80 characters, UTF-8: a cell's character while it shows it (`printed`), a space
// when all its pixels are colour 0, and ░ otherwise.
std::string screenText(const Frame& frame);

// 30 lines of 80: the colour of a cell's character as one hex digit, "." for an empty cell,
// "#" for other pixels.
std::string screenColors(const Frame& frame);

}  // namespace console
