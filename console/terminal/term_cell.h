// What one terminal cell shows: a character with a foreground and a background colour.
#pragma once

#include <array>
#include <cstdint>

#include "console/presenter.h"

namespace console::terminal {

// Colours are VGA indices 0..15. A space shows no foreground, so its `fg` is AnyColor: the
// encoder then need not change the foreground for it, and two spaces compare equal by `bg`.
inline constexpr std::uint8_t AnyColor = 0xFF;

struct TermCell {
    char32_t character = U' ';
    std::uint8_t fg = AnyColor;
    std::uint8_t bg = 0;
    bool operator==(const TermCell&) const = default;
};

inline constexpr char32_t UpperHalfBlock = U'\u2580';
inline constexpr char32_t LowerHalfBlock = U'\u2584';
inline constexpr char32_t FullBlock = U'\u2588';

// The upper half block with `top` over `bottom`, or a space when both are one colour.
inline TermCell halfBlock(std::uint8_t top, std::uint8_t bottom) {
    if (top == bottom) {
        return TermCell{U' ', AnyColor, top};
    }
    return TermCell{UpperHalfBlock, top, bottom};
}

using CellGrid = std::array<TermCell, TextColumns * TextRows>;

inline TermCell& cellAt(CellGrid& grid, int row, int column) {
    return grid[static_cast<std::size_t>(row * TextColumns + column)];
}
inline const TermCell& cellAt(const CellGrid& grid, int row, int column) {
    return grid[static_cast<std::size_t>(row * TextColumns + column)];
}

}  // namespace console::terminal
