#include "console/window/window_layout.h"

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

TEST(WindowLayout, OpensAtTheLargestScaleThatLeavesRoomForDecorations) {
    EXPECT_EQ(openingScale(1920, 1050), 2);  // a 1080p desktop with a panel
    EXPECT_EQ(openingScale(2560, 1600), 3);
    EXPECT_EQ(openingScale(1280, 1024), 1);  // 960 rows would leave too little for the title
    EXPECT_EQ(openingScale(1366, 740), 1);
    EXPECT_EQ(openingScale(800, 600), 1);
    EXPECT_EQ(openingScale(640, 480), 1);  // never below 1
    EXPECT_EQ(openingScale(3840, 2100), 4);
}

}  // namespace
}  // namespace console
