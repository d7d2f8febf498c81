#include "console/window/window_scaling.h"

#include <gtest/gtest.h>

#include <vector>

namespace console {
namespace {

constexpr std::uint32_t Untouched = 0xDEADBEEF;

std::array<std::uint32_t, 16> testColors() {
    std::array<std::uint32_t, 16> colors{};
    for (std::uint32_t i = 0; i < 16; ++i) {
        colors[i] = 0x100 + i;
    }
    return colors;
}

// A screen in which neighbouring pixels differ, with bits above the colour index set on some.
std::vector<std::uint8_t> patternScreen() {
    std::vector<std::uint8_t> screen(std::size_t{ScreenWidth} * ScreenHeight);
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            screen[y * ScreenWidth + x] =
                static_cast<std::uint8_t>((x + 3 * y) % 16 + (x % 7) * 16);
        }
    }
    return screen;
}

struct ScalingCase {
    const char* what;
    int targetWidth, targetHeight;
    Rect picture, area, drawn;
};

TEST(WindowScaling, EveryTargetPixelShowsTheScreenPixelUnderItAndNothingElseIsWritten) {
    const ScalingCase cases[] = {
        {"scale 1, whole", 640, 480, {0, 0, 640, 480}, {0, 0, 640, 480}, {0, 0, 640, 480}},
        {"scale 2, one cell", 1280, 960, {0, 0, 1280, 960}, {8, 16, 16, 32}, {16, 32, 32, 64}},
        {"scale 3 with bars",
         2000,
         1500,
         {40, 30, 1960, 1470},
         {630, 470, 640, 480},
         {1930, 1440, 1960, 1470}},
        {"scale 4, one cell",
         2560,
         1920,
         {0, 0, 2560, 1920},
         {320, 240, 328, 256},
         {1280, 960, 1312, 1024}},
        {"scale 5, beyond the whole-scale loops",
         3200,
         2400,
         {0, 0, 3200, 2400},
         {0, 0, 640, 480},
         {0, 0, 3200, 2400}},
        {"shrunk to half", 320, 240, {0, 0, 320, 240}, {0, 0, 640, 480}, {0, 0, 320, 240}},
        {"shrunk, odd ratio", 600, 200, {167, 0, 433, 200}, {0, 0, 640, 480}, {167, 0, 433, 200}},
        {"shrunk, one pixel that no target pixel shows",
         320,
         240,
         {0, 0, 320, 240},
         {1, 1, 2, 2},
         {0, 0, 0, 0}},
        {"picture larger than the target (a resize under way)",
         1000,
         700,
         {0, 0, 1280, 960},
         {0, 0, 640, 480},
         {0, 0, 1000, 700}},
        {"area beyond the screen is clipped",
         640,
         480,
         {0, 0, 640, 480},
         {-5, -5, 900, 700},
         {0, 0, 640, 480}},
        {"empty area", 640, 480, {0, 0, 640, 480}, {10, 10, 10, 20}, {0, 0, 0, 0}},
    };
    const std::vector<std::uint8_t> screen = patternScreen();
    const auto colors = testColors();
    for (const ScalingCase& c : cases) {
        SCOPED_TRACE(c.what);
        constexpr int Padding = 3;  // pixels at the end of each row, as a real pitch may have
        int stride = c.targetWidth + Padding;
        std::vector<std::uint32_t> target(std::size_t(stride) * c.targetHeight, Untouched);
        PixelTarget into{reinterpret_cast<std::uint8_t*>(target.data()), stride * 4, c.targetWidth,
                         c.targetHeight};
        Rect drawn = drawScaled(screen, c.area, c.picture, into, colors);
        if (c.drawn.empty()) {
            EXPECT_TRUE(drawn.empty());
        } else {
            EXPECT_EQ(drawn.left, c.drawn.left);
            EXPECT_EQ(drawn.top, c.drawn.top);
            EXPECT_EQ(drawn.right, c.drawn.right);
            EXPECT_EQ(drawn.bottom, c.drawn.bottom);
        }
        int width = c.picture.right - c.picture.left;
        int height = c.picture.bottom - c.picture.top;
        int wrong = 0;
        for (int y = 0; y < c.targetHeight; ++y) {
            for (int x = 0; x < stride; ++x) {
                bool inside = !c.drawn.empty() && x >= c.drawn.left && x < c.drawn.right &&
                              y >= c.drawn.top && y < c.drawn.bottom;
                std::uint32_t want = Untouched;
                if (inside) {
                    int sx = (x - c.picture.left) * ScreenWidth / width;
                    int sy = (y - c.picture.top) * ScreenHeight / height;
                    want = colors[screen[sy * ScreenWidth + sx] & 15];
                }
                if (target[std::size_t(y) * stride + x] != want && ++wrong <= 3) {
                    ADD_FAILURE() << "pixel " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace console
