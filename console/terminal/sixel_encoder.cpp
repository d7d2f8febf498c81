/*
 * Writes a rectangle of the frame as sixel data, in bands six pixel rows high. The colours in use
 * are found first, so that only their registers are defined and tried in each band. Within a band
 * each colour present is drawn as a layer of its own over the same columns.
 */
#include "console/terminal/sixel_encoder.h"

#include <array>

#include "console/palette.h"

namespace console::terminal {

namespace {

// The short form "!3x" is no shorter than three characters, so repeats start at 4.
void appendRun(std::string& out, char sixel, int count) {
    if (count >= 4) {
        out += '!' + std::to_string(count) + sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

// Sixel colours run from 0 to 100; adding 127 rounds to the nearest, so 170 gives 17127 / 255 =
// 67.
int percent(std::uint8_t value) {
    return (value * 100 + 127) / 255;
}

}  // namespace

std::string encodeSixel(const Frame& frame, Rect rect) {
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    auto pixel = [&](int x, int y) {
        return frame.pixels[static_cast<std::size_t>(y * ScreenWidth + x)] & 15;
    };
    std::array<bool, 16> used{};
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            used[static_cast<std::size_t>(pixel(x, y))] = true;
        }
    }
    // The second parameter, 1, leaves unset pixels as they are, which the layers of a band rely
    // on.
    std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ';' + std::to_string(height);
    for (int color = 0; color < 16; ++color) {
        if (used[static_cast<std::size_t>(color)]) {
            Rgb rgb = VgaPalette[static_cast<std::size_t>(color)];
            out += '#' + std::to_string(color) + ";2;" + std::to_string(percent(rgb.r)) + ';' +
                   std::to_string(percent(rgb.g)) + ';' + std::to_string(percent(rgb.b));
        }
    }
    std::string bits(static_cast<std::size_t>(width), 0);
    for (int band = rect.top; band < rect.bottom; band += 6) {
        if (band > rect.top) {
            out += '-';
        }
        bool first = true;
        for (int color = 0; color < 16; ++color) {
            if (!used[static_cast<std::size_t>(color)]) {
                continue;
            }
            bool any = false;
            for (int x = 0; x < width; ++x) {
                int value = 0;
                // Bit 0 is the top row. The last band may be short: a height of 16 leaves it 4
                // rows, and its upper bits stay 0.
                for (int row = 0; row < 6 && band + row < rect.bottom; ++row) {
                    if (pixel(rect.left + x, band + row) == color) {
                        value |= 1 << row;
                    }
                }
                bits[static_cast<std::size_t>(x)] = static_cast<char>(value);
                any = any || value != 0;
            }
            if (!any) {
                continue;
            }
            // '$' goes back to the left edge of the same band, while '-' moves on to the next.
            if (!first) {
                out += '$';
            }
            first = false;
            out += '#' + std::to_string(color);
            // Empty columns at the right need no output, as the next '$' or '-' returns to the
            // left edge anyway.
            int end = width;
            while (end > 0 && bits[static_cast<std::size_t>(end - 1)] == 0) {
                --end;
            }
            for (int x = 0; x < end;) {
                int run = 1;
                while (x + run < end && bits[static_cast<std::size_t>(x + run)] ==
                                            bits[static_cast<std::size_t>(x)]) {
                    ++run;
                }
                // Six bits on top of 63 give '?' to '~': rows 0 and 2 set make 5, which is 'D'.
                appendRun(out, static_cast<char>(63 + bits[static_cast<std::size_t>(x)]), run);
                x += run;
            }
        }
    }
    out += "\x1b\\";
    return out;
}

}  // namespace console::terminal
