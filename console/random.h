// The uniform pseudo-random source.
#pragma once

#include <vector>

namespace console {

// Sets the generator's state from `seed`; the same seed always gives the same sequence.
void seedRandom(double seed);

// k / 2^24 for a uniformly drawn k from 0 to 2^24 - 1: at least 0, never 1.
float nextRandom();

// Tests: the next nextRandom calls return these values first, in order.
void scriptRandom(std::vector<float> values);

}  // namespace console
