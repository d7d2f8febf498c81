// The local time of day, for seeding the random numbers.
#pragma once

#include <optional>

namespace console {

// Seconds since local midnight to hundredths, single precision.
float timeOfDay();

// Tools and tests: make timeOfDay return this many hundredths of a second since midnight
// (nullopt: the real clock again).
void fixTimeOfDay(std::optional<long> hundredths);

}  // namespace console
