// The screen as a PNG picture.
#pragma once

#include <string>

#include "console/presenter.h"

namespace console {

// Writes the screen as an 8-bit RGB PNG in the VGA palette; false (and errno) on failure.
bool writePng(const Frame& frame, const std::string& path);

}  // namespace console
