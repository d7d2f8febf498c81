/*
 * Checks how the 640×480 screen is fitted into a window: enlarged by the largest whole factor that
 * fits, centred, and shrunk in proportion when the window is smaller. Mouse points are taken back
 * through the same placement, so both must agree on scale and offset. The opening scale is chosen
 * from the work area less the window's frame.
 */
#include "console/win32/win32_layout.h"

#include <gtest/gtest.h>

namespace console {
namespace {

struct PlaceCase {
    int width, height;
    Rect picture;
};

TEST(Win32Layout, LargestWholeScaleCentred) {
    // Right and bottom lie one past the picture. At 1279×959 the spare 639 and 479 pixels are
    // halved and rounded down, giving 319 and 239.
    const PlaceCase cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1279, 959, {319, 239, 959, 719}},  // just short of 2: scale 1 with bars
        {1280, 960, {0, 0, 1280, 960}},
        {1920, 1080, {320, 60, 1600, 1020}},  // scale 2, bars left and right
        {2560, 1440, {320, 0, 2240, 1440}},   // scale 3
        {320, 480, {0, 120, 320, 360}},       // smaller than the screen: shrunk, 4:3
        {640, 240, {160, 0, 480, 240}},
    };
    for (const PlaceCase& c : cases) {
        Rect got = win32PictureRect(c.width, c.height);
        EXPECT_EQ((std::array{got.left, got.top, got.right, got.bottom}),
                  (std::array{c.picture.left, c.picture.top, c.picture.right, c.picture.bottom}))
            << c.width << "x" << c.height;
    }
}

TEST(Win32Layout, PointsOnThePictureOnly) {
    // 1920×1080: scale 2 from (320, 60).
    auto point = win32ScreenPoint(320, 60, 1920, 1080);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->x, 0);
    EXPECT_EQ(point->y, 0);
    // The picture's last pixel: (1599 - 320) / 2 and (1019 - 60) / 2, both rounded down.
    point = win32ScreenPoint(1599, 1019, 1920, 1080);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->x, 639);
    EXPECT_EQ(point->y, 479);
    point = win32ScreenPoint(391, 151, 1920, 1080);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->x, 35);
    EXPECT_EQ(point->y, 45);
    // One pixel outside each edge in turn; 1600 and 1020 are already outside.
    for (auto [x, y] : {std::pair{319, 500}, {1600, 500}, {900, 59}, {900, 1020}, {-1, -1}}) {
        EXPECT_FALSE(win32ScreenPoint(x, y, 1920, 1080)) << x << "," << y;
    }
}

TEST(Win32Layout, OpeningScaleFitsTheWorkArea) {
    // Twice the screen plus the frame is 1296×999, which fits; on 1280×720 it does not, so the
    // scale stays 1.
    EXPECT_EQ(win32OpeningScale(1920, 1040, 16, 39), 2);
    EXPECT_EQ(win32OpeningScale(2560, 1400, 16, 39), 2);  // 3 would need 1479 pixels high
    EXPECT_EQ(win32OpeningScale(3840, 2120, 16, 39), 4);
    EXPECT_EQ(win32OpeningScale(1280, 720, 16, 39), 1);
    EXPECT_EQ(win32OpeningScale(800, 400, 16, 39), 1);  // never less than 1
}

}  // namespace
}  // namespace console
