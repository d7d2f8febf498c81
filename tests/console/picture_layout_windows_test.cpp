// The picture's layout as a Windows client area asks for it: the area counts the pixels drawn.
#include "console/picture_layout.h"

#include <gtest/gtest.h>

namespace console {
namespace {

struct PlaceCase {
    int width, height;
    Rect picture;
};

TEST(PictureLayoutInAClientArea, LargestWholeScaleCentred) {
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
        Rect got = pictureRect(c.width, c.height);
        EXPECT_EQ((std::array{got.left, got.top, got.right, got.bottom}),
                  (std::array{c.picture.left, c.picture.top, c.picture.right, c.picture.bottom}))
            << c.width << "x" << c.height;
    }
}

TEST(PictureLayoutInAClientArea, PointsOnThePictureOnly) {
    // A 1920×1080 client area, which counts the pixels drawn: scale 2 from (320, 60).
    constexpr PixelSize Client{1920, 1080};
    auto point = screenPointAt(320, 60, Client, Client);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->x, 0);
    EXPECT_EQ(point->y, 0);
    point = screenPointAt(1599, 1019, Client, Client);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->x, 639);
    EXPECT_EQ(point->y, 479);
    point = screenPointAt(391, 151, Client, Client);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->x, 35);
    EXPECT_EQ(point->y, 45);
    for (auto [x, y] : {std::pair{319, 500}, {1600, 500}, {900, 59}, {900, 1020}, {-1, -1}}) {
        EXPECT_FALSE(screenPointAt(x, y, Client, Client)) << x << "," << y;
    }
}

TEST(PictureLayoutInAClientArea, OpeningScaleFitsTheWorkArea) {
    EXPECT_EQ(openingScale({1920, 1040}, {16, 39}), 2);
    EXPECT_EQ(openingScale({2560, 1400}, {16, 39}), 2);  // 3 would need 1479 pixels high
    EXPECT_EQ(openingScale({3840, 2120}, {16, 39}), 4);
    EXPECT_EQ(openingScale({1280, 720}, {16, 39}), 1);
    EXPECT_EQ(openingScale({800, 400}, {16, 39}), 1);  // never less than 1
}

}  // namespace
}  // namespace console
