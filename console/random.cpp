#include "console/random.h"

#include <cstdint>
#include <cstring>
#include <deque>

namespace console {

namespace {

struct RandomState {
    std::uint64_t state = 0x853c49e6748fea9bULL;
    std::deque<float> scripted;
};
RandomState randomState;

// SplitMix64: every 64-bit state gives a well-mixed output, so any seed is a good one.
std::uint64_t nextBits() {
    std::uint64_t z = (randomState.state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

void seedRandom(double seed) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &seed, sizeof bits);
    randomState.state = bits;
}

float nextRandom() {
    if (!randomState.scripted.empty()) {
        float value = randomState.scripted.front();
        randomState.scripted.pop_front();
        return value;
    }
    std::uint32_t k = static_cast<std::uint32_t>(nextBits() >> 40);  // 24 bits
    return static_cast<float>(k) / 16777216.0f;                      // exact in single precision
}

void scriptRandom(std::vector<float> values) {
    randomState.scripted.assign(values.begin(), values.end());
}

}  // namespace console
