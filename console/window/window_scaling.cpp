#include "console/window/window_scaling.h"

#include <algorithm>
#include <cstring>

namespace console {

namespace {

// The first target pixel of a picture `size` pixels long that shows screen pixel `at` or a
// later one, `length` being the screen's length in that direction.
int firstShowing(int at, int size, int length) {
    return (at * size + length - 1) / length;
}

// Columns [left, right) of a picture drawn at a whole `Scale`, from screen row `from`.
template <int Scale>
void drawWholeScaleRow(const std::uint8_t* from, int left, int right, std::uint32_t* to,
                       const std::array<std::uint32_t, 16>& colors) {
    int x = left;
    // A part-covered screen pixel at the left end, then whole ones, then one at the right end.
    for (; x < right && x % Scale != 0; ++x) {
        *to++ = colors[from[x / Scale] & 15];
    }
    for (; x + Scale <= right; x += Scale) {
        std::uint32_t color = colors[from[x / Scale] & 15];
        for (int i = 0; i < Scale; ++i) {
            *to++ = color;
        }
    }
    for (; x < right; ++x) {
        *to++ = colors[from[x / Scale] & 15];
    }
}

// Columns [left, right) of a picture `pictureWidth` pixels wide, from screen row `from`.
void drawRow(const std::uint8_t* from, int left, int right, int pictureWidth, std::uint32_t* to,
             const std::array<std::uint32_t, 16>& colors) {
    switch (pictureWidth) {
        case ScreenWidth:
            return drawWholeScaleRow<1>(from, left, right, to, colors);
        case ScreenWidth * 2:
            return drawWholeScaleRow<2>(from, left, right, to, colors);
        case ScreenWidth * 3:
            return drawWholeScaleRow<3>(from, left, right, to, colors);
        case ScreenWidth * 4:
            return drawWholeScaleRow<4>(from, left, right, to, colors);
        default:
            break;
    }
    for (int x = left; x < right; ++x) {  // shrunk, or a scale above 4
        *to++ = colors[from[x * ScreenWidth / pictureWidth] & 15];
    }
}

}  // namespace

Rect drawScaled(std::span<const std::uint8_t> screen, Rect area, Rect picture,
                const PixelTarget& target, const std::array<std::uint32_t, 16>& colors) {
    int width = picture.right - picture.left;
    int height = picture.bottom - picture.top;
    if (screen.size() != std::size_t{ScreenWidth} * ScreenHeight || width <= 0 || height <= 0) {
        return {};
    }
    area.left = std::clamp(area.left, 0, ScreenWidth);
    area.right = std::clamp(area.right, area.left, ScreenWidth);
    area.top = std::clamp(area.top, 0, ScreenHeight);
    area.bottom = std::clamp(area.bottom, area.top, ScreenHeight);
    // In picture coordinates, then clipped to the target.
    int left = std::max(firstShowing(area.left, width, ScreenWidth), -picture.left);
    int right = std::min(firstShowing(area.right, width, ScreenWidth), target.width - picture.left);
    int top = std::max(firstShowing(area.top, height, ScreenHeight), -picture.top);
    int bottom =
        std::min(firstShowing(area.bottom, height, ScreenHeight), target.height - picture.top);
    if (right <= left || bottom <= top) {
        return {};
    }
    const std::uint8_t* previous = nullptr;
    std::uint8_t* previousRow = nullptr;
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* from = &screen[std::size_t(y * ScreenHeight / height) * ScreenWidth];
        std::uint8_t* row = target.pixels + std::ptrdiff_t(picture.top + y) * target.pitch +
                            std::ptrdiff_t(picture.left + left) * 4;
        if (from == previous) {  // the same screen row again: copy the row just drawn
            std::memcpy(row, previousRow, std::size_t(right - left) * 4);
        } else {
            drawRow(from, left, right, width, reinterpret_cast<std::uint32_t*>(row), colors);
        }
        previous = from;
        previousRow = row;
    }
    return {picture.left + left, picture.top + top, picture.left + right, picture.top + bottom};
}

}  // namespace console
