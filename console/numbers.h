// Number conversions of the game's single-precision values.
#pragma once

#include <cstdint>

namespace console {

// The nearest 16-bit integer, ties to even. Values beyond the range saturate at its ends.
std::int16_t nearestInteger(float value);

// The same rule for 32-bit integers.
std::int32_t nearestInteger32(float value);

// The largest whole number not above `value`, as a number.
float floorOf(float value);

}  // namespace console
