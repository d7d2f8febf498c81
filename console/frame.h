// The screen as presenters read it: the geometry, the text-cell record and one frame.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace console {

inline constexpr int ScreenWidth = 640;
inline constexpr int ScreenHeight = 480;
inline constexpr int TextColumns = 80;
inline constexpr int TextRows = 30;
inline constexpr int CellWidth = 8;
inline constexpr int CellHeight = 16;

// What was last printed into one text cell. While `printed` holds, the cell shows that character
// in that colour on colour 0, pixel for pixel: the screen services turn it false as soon as
// anything but the printing of a character changes one of the cell's pixels.
struct TextCell {
    std::uint8_t character = 0;
    std::uint8_t color = 0;
    bool printed = false;
    friend bool operator==(const TextCell&, const TextCell&) = default;
};

// A pixel rectangle, half-open: [left, right) × [top, bottom).
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    friend bool operator==(const Rect&, const Rect&) = default;

    // The smallest rectangle that holds this one and `other`; an empty one adds nothing.
    void grow(const Rect& other) {
        if (other.empty()) {
            return;
        }
        if (empty()) {
            *this = other;
            return;
        }
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
    }
    // The same for the single pixel (x, y).
    void grow(int x, int y) { grow(Rect{x, y, x + 1, y + 1}); }
};

inline constexpr Rect WholeScreen{0, 0, ScreenWidth, ScreenHeight};

struct Frame {
    std::span<const std::uint8_t> pixels;  // ScreenWidth × ScreenHeight colour indices 0..15
    std::span<const TextCell> cells;       // TextColumns × TextRows, row by row
    Rect changed;                          // pixels changed since the previous pump
    std::uint64_t version = 0;             // grows with every change of pixels or cells
    Rect magnify;  // the part worth magnifying where the whole is shown too small to use
    std::uint64_t clears = 0;  // grows each time the whole screen is cleared: a new screen

    std::uint8_t pixel(int x, int y) const {
        return pixels[static_cast<std::size_t>(y * ScreenWidth + x)];
    }
    // Text cell (row, column), both from 0.
    const TextCell& cell(int row, int column) const {
        return cells[static_cast<std::size_t>(row * TextColumns + column)];
    }
    // Whether every pixel of text cell (row, column), from 0, is colour 0.
    bool cellIsBlank(int row, int column) const {
        for (int y = row * CellHeight; y < (row + 1) * CellHeight; ++y) {
            for (int x = column * CellWidth; x < (column + 1) * CellWidth; ++x) {
                if (pixel(x, y) != 0) {
                    return false;
                }
            }
        }
        return true;
    }
};

}  // namespace console
