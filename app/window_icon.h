// The window's icon, drawn at build time from the game's board as the desktop's icon is
// (quorbel-icon writes window_icon.cpp in the build folder).
#pragma once

#include <cstdint>

extern const int WindowIconSize;                // pixels wide and high
extern const std::uint32_t WindowIconPixels[];  // 0xAARRGGBB, row by row
