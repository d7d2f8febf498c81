#include "console/picture_layout.h"

#include <gtest/gtest.h>

namespace console {
namespace {

struct LayoutCase {
    int width, height;
    Rect picture;
};

TEST(WindowLayout, LargestWholeScaleCentredOrShrunkWhole) {
    const LayoutCase cases[] = {
        {640, 480, {0, 0, 640, 480}},         {1280, 960, {0, 0, 1280, 960}},
        {1279, 960, {319, 240, 959, 720}},     // one pixel short of scale 2
        {1920, 1080, {320, 60, 1600, 1020}},   // scale 2, bars on all sides
        {2560, 1600, {320, 80, 2240, 1520}},   // scale 3
        {3840, 2160, {640, 120, 3200, 2040}},  // scale 4
        {641, 481, {0, 0, 640, 480}},          // an odd pixel over goes to the right/bottom
        {2000, 700, {680, 110, 1320, 590}},   {320, 240, {0, 0, 320, 240}},  // shrunk to half
        {600, 200, {167, 0, 433, 200}},  // shrunk to the height, bars left and right
        {200, 400, {0, 125, 200, 275}},  // shrunk to the width, bars above and below
    };
    for (const LayoutCase& c : cases) {
        Rect got = pictureRect(c.width, c.height);
        EXPECT_EQ(got.left, c.picture.left) << c.width << "x" << c.height;
        EXPECT_EQ(got.top, c.picture.top) << c.width << "x" << c.height;
        EXPECT_EQ(got.right, c.picture.right) << c.width << "x" << c.height;
        EXPECT_EQ(got.bottom, c.picture.bottom) << c.width << "x" << c.height;
    }
}

struct PointCase {
    const char* what;
    int x, y;            // in the window's coordinates
    PixelSize window;    // the window's size in its coordinates
    PixelSize drawable;  // and in pixels
    std::optional<ScreenPoint> screen;
};

TEST(WindowLayout, AClickMapsBackThroughTheScaleAndTheBarsToTheScreenPixelShownThere) {
    constexpr PixelSize Scale3{1920, 1440};
    constexpr PixelSize Barred{1300, 1000};  // scale 2 at (10, 20)
    constexpr PixelSize HalfPoints{650, 500};
    const PointCase cases[] = {
        {"first pixel", 0, 0, Scale3, Scale3, ScreenPoint{0, 0}},
        {"last pixel of the first screen pixel", 2, 2, Scale3, Scale3, ScreenPoint{0, 0}},
        {"first pixel of the next", 3, 5, Scale3, Scale3, ScreenPoint{1, 1}},
        {"last pixel", 1919, 1439, Scale3, Scale3, ScreenPoint{639, 479}},
        {"left bar", 9, 500, Barred, Barred, std::nullopt},
        {"top bar", 500, 19, Barred, Barred, std::nullopt},
        {"right bar", 1290, 500, Barred, Barred, std::nullopt},
        {"bottom bar", 500, 980, Barred, Barred, std::nullopt},
        {"picture's corner beside the bars", 10, 20, Barred, Barred, ScreenPoint{0, 0}},
        {"picture's far corner", 1289, 979, Barred, Barred, ScreenPoint{639, 479}},
        {"HiDPI: a point is two pixels", 5, 10, HalfPoints, Barred, ScreenPoint{0, 0}},
        {"HiDPI: the bar", 4, 10, HalfPoints, Barred, std::nullopt},
        {"HiDPI: the middle", 325, 250, HalfPoints, Barred, ScreenPoint{320, 240}},
        {"HiDPI: the far corner", 644, 489, HalfPoints, Barred, ScreenPoint{639, 479}},
        {"HiDPI: past it", 645, 489, HalfPoints, Barred, std::nullopt},
        {"shrunk to half", 1, 1, {320, 240}, {320, 240}, ScreenPoint{2, 2}},
        {"shrunk to half, far corner", 319, 239, {320, 240}, {320, 240}, ScreenPoint{638, 478}},
        {"outside the window", -1, 5, Scale3, Scale3, std::nullopt},
        {"nothing drawn yet", 5, 5, Scale3, {0, 0}, std::nullopt},
    };
    for (const PointCase& c : cases) {
        std::optional<ScreenPoint> got = screenPointAt(c.x, c.y, c.window, c.drawable);
        ASSERT_EQ(got.has_value(), c.screen.has_value()) << c.what;
        if (got) {
            EXPECT_EQ(got->x, c.screen->x) << c.what;
            EXPECT_EQ(got->y, c.screen->y) << c.what;
        }
    }
}

TEST(WindowLayout, OpensAtTheLargestScaleThatFitsTheWorkAreaWithTheWindowsFrame) {
    constexpr PixelSize NoFrame{0, 0};
    constexpr PixelSize Titled{2, 25};                 // a title bar and one-pixel borders
    EXPECT_EQ(openingScale({1920, 1050}, Titled), 2);  // a 1080p desktop with a panel
    EXPECT_EQ(openingScale({2560, 1600}, Titled), 3);
    EXPECT_EQ(openingScale({1600, 1000}, Titled), 2);   // 960 rows and the title fit in 1000
    EXPECT_EQ(openingScale({1600, 974}, {10, 29}), 1);  // but not with a panel and a thicker frame
    EXPECT_EQ(openingScale({1280, 1024}, Titled), 1);   // the borders: 1282 pixels wide
    EXPECT_EQ(openingScale({1280, 960}, NoFrame), 2);   // no window manager: the whole screen
    EXPECT_EQ(openingScale({1280, 960}, Titled), 1);
    EXPECT_EQ(openingScale({1366, 740}, Titled), 1);
    EXPECT_EQ(openingScale({640, 480}, Titled), 1);  // never below 1
    EXPECT_EQ(openingScale({3840, 2100}, Titled), 4);
}

TEST(WindowLayout, FullscreenFillsTheScreenWhereTheWholeScaleLeavesAFifthOrMoreUnused) {
    const LayoutCase cases[] = {
        {1366, 768, {171, 0, 1195, 768}},      // 1.6: scale 1 would use 62 %
        {1280, 720, {160, 0, 1120, 720}},      // 1.5
        {1440, 900, {120, 0, 1320, 900}},      // 1.875
        {1024, 768, {0, 0, 1024, 768}},        // 1.6, filled exactly
        {1600, 1000, {160, 20, 1440, 980}},    // 2.08: scale 2 uses 96 %
        {1920, 1080, {320, 60, 1600, 1020}},   // 2.25: scale 2, 89 %
        {2560, 1600, {320, 80, 2240, 1520}},   // 3.33: scale 3, 90 %
        {3840, 2160, {640, 120, 3200, 2040}},  // 4.5: scale 4, 89 %
        {640, 480, {0, 0, 640, 480}},         {320, 240, {0, 0, 320, 240}},  // shrunk as before
    };
    for (const LayoutCase& c : cases) {
        Rect got = pictureRect(c.width, c.height, true);
        EXPECT_EQ(got.left, c.picture.left) << c.width << "x" << c.height;
        EXPECT_EQ(got.top, c.picture.top) << c.width << "x" << c.height;
        EXPECT_EQ(got.right, c.picture.right) << c.width << "x" << c.height;
        EXPECT_EQ(got.bottom, c.picture.bottom) << c.width << "x" << c.height;
    }
    // Not in fullscreen: the whole scale, with bars.
    Rect windowed = pictureRect(1366, 768);
    EXPECT_EQ(windowed.right - windowed.left, 640);
    // A click maps back through the filled picture: 1.6 pixels a screen pixel from x = 171.
    std::optional<ScreenPoint> point = screenPointAt(171 + 16, 16, {1366, 768}, {1366, 768}, true);
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(point->x, 10);
    EXPECT_EQ(point->y, 10);
    EXPECT_FALSE(screenPointAt(170, 16, {1366, 768}, {1366, 768}, true).has_value());
}

}  // namespace
}  // namespace console
