// Runs of pixels are read and written eight at a time: eight pixels as one word, and a pixel's
// place in it from the word's lowest byte.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace console {

constexpr std::uint64_t eightOf(std::uint8_t color) {
    return 0x0101010101010101u * color;
}
inline std::uint64_t eightAt(const std::uint8_t* pixels) {
    std::uint64_t eight;
    std::memcpy(&eight, pixels, sizeof eight);
    return eight;
}
constexpr bool wordsInAddressOrder = std::endian::native == std::endian::little;

}  // namespace console
