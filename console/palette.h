// The standard 16-colour VGA palette, 8-bit RGB.
#pragma once

#include <array>
#include <cstdint>

namespace console {

struct Rgb {
    std::uint8_t r, g, b;
};

// The order is the colour number: bit 0 adds blue, bit 1 green, bit 2 red, and bit 3 brightens.
// Entry 6 has its green halved, giving brown instead of dark yellow.
inline constexpr std::array<Rgb, 16> VgaPalette = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

}  // namespace console
