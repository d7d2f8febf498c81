// Number conversions of the game's single-precision values.
#pragma once

#include <cstdint>

namespace console {

// nearestInteger for a value that is not whole or lies beyond the range.
std::int16_t nearestIntegerRounded(float value);

// The nearest 16-bit integer, ties to even. Values beyond the range saturate at its ends.
inline std::int16_t nearestInteger(float value) {
    // Whole values in range, as nearly every value the game converts, are their own nearest.
    if (value >= -32768.0f && value <= 32767.0f) {
        auto whole = static_cast<std::int16_t>(value);
        if (static_cast<float>(whole) == value) {
            return whole;
        }
    }
    return nearestIntegerRounded(value);
}

// The same rule for 32-bit integers.
std::int32_t nearestInteger32(float value);

// The largest whole number not above `value`, as a number.
float floorOf(float value);

}  // namespace console
