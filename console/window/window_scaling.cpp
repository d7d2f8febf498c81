#include "console/window/window_scaling.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace console {

namespace {

// The first target pixel of a picture `size` pixels long that shows screen pixel `at` or a
// later one, `length` being the screen's length in that direction.
int firstShowing(int at, int size, int length) {
    return (at * size + length - 1) / length;
}

// Columns [left, right) of a picture `pictureWidth` pixels wide, from screen row `from`. At a
// whole scale each screen pixel's colour is looked up once for the run of pixels that show it.
void drawRow(const std::uint8_t* from, int left, int right, int pictureWidth, std::uint32_t* to,
             const std::array<std::uint32_t, 16>& colors) {
    if (pictureWidth % ScreenWidth != 0) {  // shrunk
        for (int x = left; x < right; ++x) {
            *to++ = colors[from[x * ScreenWidth / pictureWidth] & 15];
        }
        return;
    }
    int scale = pictureWidth / ScreenWidth;
    for (int x = left; x < right;) {
        std::uint32_t color = colors[from[x / scale] & 15];
        int end = std::min((x / scale + 1) * scale, right);
        for (; x < end; ++x) {
            *to++ = color;
        }
    }
}

// Where target pixel `at` of a picture `size` pixels long, the screen `length` pixels long,
// takes its colour from: screen pixel `from`, and the share (of 256) of the next one.
struct Blend {
    int from = 0;
    int next = 0;
};

Blend blendAt(int at, int size, int length) {
    int from = at * length / size;
    // The part of the pixel's footprint [at, at + 1) * length / size past screen pixel `from`.
    int past = (at + 1) * length - (from + 1) * size;
    return {from, past > 0 ? std::min(past * 256 / length, 256) : 0};
}

// Mixes two target pixels byte by byte (each byte a channel), `share` of 256 from `b`.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, int share) {
    if (share == 0 || a == b) {
        return a;
    }
    std::uint32_t mixed = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t from = (a >> shift) & 0xFF;
        std::uint32_t to = (b >> shift) & 0xFF;
        std::uint32_t channel =
            (from * std::uint32_t(256 - share) + to * std::uint32_t(share) + 128) >> 8;
        mixed |= channel << shift;
    }
    return mixed;
}

// The blended drawing of picture rows [top, bottom) and columns [left, right).
void drawBlended(std::span<const std::uint8_t> screen, Rect picture, int left, int right, int top,
                 int bottom, const PixelTarget& target,
                 const std::array<std::uint32_t, 16>& colors) {
    int width = picture.right - picture.left;
    int height = picture.bottom - picture.top;
    std::vector<Blend> columns(std::size_t(right - left));
    for (int x = left; x < right; ++x) {
        columns[std::size_t(x - left)] = blendAt(x, width, ScreenWidth);
    }
    auto colorAt = [&](int screenX, int screenY) {
        screenX = std::min(screenX, ScreenWidth - 1);
        screenY = std::min(screenY, ScreenHeight - 1);
        return colors[screen[std::size_t(screenY) * ScreenWidth + std::size_t(screenX)] & 15];
    };
    for (int y = top; y < bottom; ++y) {
        Blend row = blendAt(y, height, ScreenHeight);
        auto* to = reinterpret_cast<std::uint32_t*>(target.pixels +
                                                    std::ptrdiff_t(picture.top + y) * target.pitch +
                                                    std::ptrdiff_t(picture.left + left) * 4);
        for (const Blend& column : columns) {
            std::uint32_t upper = mix(colorAt(column.from, row.from),
                                      colorAt(column.from + 1, row.from), column.next);
            std::uint32_t lower = row.next == 0
                                      ? upper
                                      : mix(colorAt(column.from, row.from + 1),
                                            colorAt(column.from + 1, row.from + 1), column.next);
            *to++ = mix(upper, lower, row.next);
        }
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
    bool blended = target.blendable && width > ScreenWidth &&
                   (width % ScreenWidth != 0 || height % ScreenHeight != 0);
    if (blended) {
        // The pixel before the first that shows the area may show part of it too.
        left = std::max(left - 1, std::max(0, -picture.left));
        top = std::max(top - 1, std::max(0, -picture.top));
    }
    if (right <= left || bottom <= top) {
        return {};
    }
    if (blended) {
        drawBlended(screen, picture, left, right, top, bottom, target, colors);
        return {picture.left + left, picture.top + top, picture.left + right, picture.top + bottom};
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
