/*
 * Turns single-precision arguments into whole pixels and a colour; shapeOf joins both for boxes
 * and fills.
 */
#include "console/private/drawing_arguments.h"

#include <algorithm>
#include <cmath>

#include "console/numbers.h"
#include "console/run.h"

namespace console {

int pixelCoordinate(float value) {
    // The range test precedes the cast, which is undefined beyond int; not-a-number fails it and
    // goes on below.
    if (value >= -1.0e6f && value <= 1.0e6f &&
        value == static_cast<float>(static_cast<int>(value))) {
        return static_cast<int>(value);  // whole already, as every coordinate the game passes
    }
    double rounded = std::nearbyint(static_cast<double>(value));  // halves to even
    if (std::isnan(rounded)) {
        return -1;
    }
    // Clamped before the cast, so that infinities become plus or minus 1,000,000; 2.5 has become 2
    // by now, and 3.5 has become 4.
    return static_cast<int>(std::clamp(rounded, -1.0e6, 1.0e6));
}

std::uint8_t drawingColor(float color) {
    int c = nearestInteger(color);
    if (c < 0 || c > 255) {
        fatalError("Illegal function call", "SCREEN", 0x0140);
    }
    return static_cast<std::uint8_t>(std::min(c, 15));
}

Shape shapeOf(float x1, float y1, float x2, float y2, float color) {
    std::uint8_t c = drawingColor(color);
    int ax = pixelCoordinate(x1), ay = pixelCoordinate(y1);
    int bx = pixelCoordinate(x2), by = pixelCoordinate(y2);
    return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by), c};
}

}  // namespace console
