// The local time of day, for seeding the random numbers.
#pragma once

#include <optional>

namespace console {

// Seconds since local midnight to hundredths, single precision.
float timeOfDay();

// Tools and tests: make timeOfDay return this many hundredths of a second since midnight
// (nullopt: the real clock again).
void fixTimeOfDay(std::optional<long> hundredths);

// Tools: `hook` runs at each read of the clock before the time is taken, so that a key script
// can fix the time that this read gives (none: nothing runs).
void onTimeOfDayRead(void (*hook)());

}  // namespace console
