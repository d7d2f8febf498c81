// The screen drawn straight into a window's 32-bit framebuffer, scaled nearest-neighbour: what
// SDL's software renderer would do with a texture, without the texture and at a fraction of
// the cost of its general-purpose stretch.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "console/presenter.h"

namespace console {

// 32-bit pixels, `pitch` bytes from one row to the next.
struct PixelTarget {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    bool blendable = false;  // four 8-bit channels, which may be blended byte by byte
};

// Draws the screen's `area` (screen pixels) at `picture` (target pixels, any size), each colour
// index as the target's pixel value `colors[index & 15]`. Returns the target pixels drawn.
// Each target pixel shows the screen pixel under its top-left corner; but a picture enlarged by
// a scale that is not whole, on a blendable target, is drawn as if scaled up by the next whole
// number with sharp pixels and then down smoothly (by averaging): each pixel shows the screen
// pixels it covers in proportion, so that every edge between screen pixels blends over one
// target pixel at most and lines one screen pixel wide stay even.
Rect drawScaled(std::span<const std::uint8_t> screen, Rect area, Rect picture,
                const PixelTarget& target, const std::array<std::uint32_t, 16>& colors);

}  // namespace console
