// How the game's drawing arguments, single-precision numbers, become pixels and a colour.
#pragma once

#include <cstdint>

namespace console {

// The nearest pixel, halves to even; far off the screen and not-a-number stay off it.
int pixelCoordinate(float value);

// A drawing colour 0..255, of which the 16-colour screen shows 0..15 and paints the rest in 15;
// any other ends the run.
std::uint8_t drawingColor(float color);

// The pixels of a box or fill: its corners ordered, and its colour.
struct Shape {
    int left = 0, top = 0, right = 0, bottom = 0;
    std::uint8_t color = 0;
};

// The colour is checked first: an illegal one ends the run before anything is drawn.
Shape shapeOf(float x1, float y1, float x2, float y2, float color);

}  // namespace console
