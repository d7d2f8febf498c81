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
        {"scale 5", 3200, 2400, {0, 0, 3200, 2400}, {0, 0, 640, 480}, {0, 0, 3200, 2400}},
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

// A scale that is not whole, as in fullscreen: pixels inside one screen pixel show its colour,
// and each edge between two screen pixels blends over one target pixel at most, in proportion to
// what it covers of each; a change redraws every target pixel that shows it.
TEST(WindowScaling, AScaleNotWholeBlendsEachEdgeOverOnePixelAtMost) {
    std::array<std::uint32_t, 16> colors{};
    colors[0] = 0x00000000;
    colors[15] = 0x00FFFFFF;
    // Columns alternate black and white; all rows alike.
    std::vector<std::uint8_t> screen(std::size_t{ScreenWidth} * ScreenHeight);
    for (std::size_t i = 0; i < screen.size(); ++i) {
        screen[i] = (i % ScreenWidth) % 2 ? 15 : 0;
    }
    constexpr int Width = 1024;  // 1.6 target pixels a screen pixel
    constexpr int Height = 768;
    std::vector<std::uint32_t> pixels(std::size_t{Width} * Height, Untouched);
    PixelTarget into{reinterpret_cast<std::uint8_t*>(pixels.data()), Width * 4, Width, Height,
                     true};
    Rect drawn = drawScaled(screen, WholeScreen, {0, 0, Width, Height}, into, colors);
    EXPECT_EQ(drawn.right, Width);
    EXPECT_EQ(drawn.bottom, Height);
    // Screen pixels 0, 1, 2, 3 cover target pixels [0, 1.6), [1.6, 3.2), [3.2, 4.8), [4.8, 6.4):
    // target pixel 1 is 40 % white, 3 and 4 are 20 % white (within a 256th).
    const int whiteLevel[] = {0, 102, 255, 51, 51};
    for (int x = 0; x < 5; ++x) {
        std::uint32_t got = pixels[std::size_t(100) * Width + std::size_t(x)];
        for (int shift = 0; shift < 24; shift += 8) {
            EXPECT_NEAR(int((got >> shift) & 0xFF), whiteLevel[x], 1) << "x " << x;
        }
    }
    for (int y = 0; y < Height; ++y) {
        ASSERT_EQ(pixels[std::size_t(y) * Width + 2], 0xFFFFFFu) << "row " << y;
    }
    // Screen pixel 1 turned black: the pixels that showed any of it, and no others, change.
    for (int y = 0; y < ScreenHeight; ++y) {
        screen[std::size_t(y) * ScreenWidth + 1] = 0;
    }
    std::fill(pixels.begin(), pixels.end(), Untouched);
    drawn = drawScaled(screen, {1, 0, 2, ScreenHeight}, {0, 0, Width, Height}, into, colors);
    EXPECT_EQ(drawn.left, 1);
    EXPECT_EQ(drawn.right, 4);
    EXPECT_EQ(pixels[std::size_t(100) * Width + 0], Untouched);
    EXPECT_EQ(pixels[std::size_t(100) * Width + 2], 0x000000u);
    EXPECT_EQ(pixels[std::size_t(100) * Width + 3], 0x000000u);
    EXPECT_EQ(pixels[std::size_t(100) * Width + 4], Untouched);
}

}  // namespace
}  // namespace console
