#include "console/numbers.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace console {

namespace {

// Round half to even in double precision (exact for every float), then saturate.
template <typename Int>
Int roundToEven(float value) {
    // Whole values in range, as nearly every value the game converts, are their own nearest.
    constexpr float lowest = std::numeric_limits<std::int16_t>::min();
    constexpr float highest = std::numeric_limits<std::int16_t>::max();
    if (value >= lowest && value <= highest) {
        auto whole = static_cast<std::int32_t>(value);
        if (static_cast<float>(whole) == value) {
            return static_cast<Int>(whole);
        }
    }
    if (std::isnan(value)) {
        return 0;
    }
    double rounded = std::nearbyint(static_cast<double>(value));  // default mode: ties to even
    if (rounded <= static_cast<double>(std::numeric_limits<Int>::min())) {
        return std::numeric_limits<Int>::min();
    }
    if (rounded >= static_cast<double>(std::numeric_limits<Int>::max())) {
        return std::numeric_limits<Int>::max();
    }
    return static_cast<Int>(rounded);
}

}  // namespace

std::int16_t nearestIntegerRounded(float value) {
    return roundToEven<std::int16_t>(value);
}

std::int32_t nearestInteger32(float value) {
    return roundToEven<std::int32_t>(value);
}

float floorOf(float value) {
    return std::floor(value);
}

}  // namespace console
