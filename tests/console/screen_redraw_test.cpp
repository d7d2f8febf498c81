// Boxes and fills drawn again and again over each other, with text and clears in between, as
// the game redraws its board: the screen must show what drawing every pixel afresh shows. And the
// text-cell record, which the reports and the presenters read instead of the pixels, must hold.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "console/font.h"
#include "console/screen.h"
#include "console/screen_state.h"

using namespace console;

namespace {

// Whether text cell (row, column), from 0, shows what the record says: where it is marked
// printed, that character's glyph in its colour on colour 0, pixel for pixel.
bool recordHolds(const Frame& frame, int row, int column) {
    const TextCell& cell = frame.cell(row, column);
    if (!cell.printed) {
        return true;
    }
    const Glyph& glyph = Font8x16[cell.character];
    for (int y = 0; y < CellHeight; ++y) {
        for (int x = 0; x < CellWidth; ++x) {
            bool lit = glyph[static_cast<std::size_t>(y)] & (0x80 >> x);
            if (frame.pixel(column * CellWidth + x, row * CellHeight + y) !=
                (lit ? cell.color : 0)) {
                return false;
            }
        }
    }
    return true;
}

// The cells that break the record, as "row,column" from 0.
std::string brokenRecords(const Frame& frame) {
    std::string broken;
    for (int row = 0; row < TextRows; ++row) {
        for (int column = 0; column < TextColumns; ++column) {
            if (!recordHolds(frame, row, column)) {
                broken += std::to_string(row) + "," + std::to_string(column) + " ";
            }
        }
    }
    return broken;
}

// The screen drawn pixel by pixel, with the rule for a cell's text record.
struct PlainScreen {
    // Starts as colour 0 with no text recorded, which is the state the tests expect of the real
    // screen after resetScreen and setScreenMode.
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(ScreenWidth * ScreenHeight, 0);
    std::vector<bool> printed = std::vector<bool>(TextColumns * TextRows, false);

    // Only a real change of colour drops the cell's text record: painting a pixel in the colour it
    // already has leaves the record alone. Points off the screen return before an index is
    // computed, so callers may pass coordinates beyond the edges.
    void set(int x, int y, std::uint8_t color) {
        if (x < 0 || y < 0 || x >= ScreenWidth || y >= ScreenHeight) {
            return;
        }
        auto& pixel = pixels[static_cast<std::size_t>(y * ScreenWidth + x)];
        if (pixel != color) {
            pixel = color;
            // Cells are 8 by 16 pixels, numbered row by row from 0: pixel (17, 20) has y / 16 = 1
            // and x / 8 = 2, so it clears the record of cell 1 * 80 + 2 = 82.
            printed[static_cast<std::size_t>(y / CellHeight * TextColumns + x / CellWidth)] = false;
        }
    }
    // Both corners are included and may come in either order, so equal corners give one pixel.
    void fill(int x1, int y1, int x2, int y2, std::uint8_t color) {
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
            for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) {
                set(x, y, color);
            }
        }
    }
    // The four edges overlap at the corners, which does no harm: the second visit finds the colour
    // already there and changes nothing.
    void box(int x1, int y1, int x2, int y2, std::uint8_t color) {
        fill(x1, y1, x2, y1, color);
        fill(x1, y2, x2, y2, color);
        fill(x1, y1, x1, y2, color);
        fill(x2, y1, x2, y2, color);
    }
    // Writes all 128 pixels of the cell, the unlit ones as 0, without going through set(), and
    // then records the cell as printed even for a space. Row and column count from 1 and are not
    // checked, so they must lie on the screen.
    void print(int row, int column, char character, std::uint8_t color) {
        const Glyph& glyph = Font8x16[static_cast<unsigned char>(character)];
        for (int y = 0; y < CellHeight; ++y) {
            for (int x = 0; x < CellWidth; ++x) {
                bool on = glyph[static_cast<std::size_t>(y)] & (0x80 >> x);
                pixels[static_cast<std::size_t>(((row - 1) * CellHeight + y) * ScreenWidth +
                                                (column - 1) * CellWidth + x)] = on ? color : 0;
            }
        }
        printed[static_cast<std::size_t>((row - 1) * TextColumns + column - 1)] = true;
    }
    void clear() {
        pixels.assign(pixels.size(), 0);
        printed.assign(printed.size(), false);
    }
};

struct Drawing {
    bool filled;
    int x1, y1, x2, y2;
    std::uint8_t color;
};

// Where the drawings go: the board's corner, and the far corner where they leave the screen.
bool sameWhereDrawn(const PlainScreen& plain) {
    const ScreenState& screen = screenState();
    for (auto [left, top, right, bottom] :
         {std::array<int, 4>{0, 0, 80, 80}, std::array<int, 4>{592, 432, 640, 480}}) {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                auto i = static_cast<std::size_t>(y * ScreenWidth + x);
                if (screen.pixels[i] != plain.pixels[i]) {
                    ADD_FAILURE() << "pixel " << x << "," << y;
                    return false;
                }
                auto cell = static_cast<std::size_t>(y / CellHeight * TextColumns + x / CellWidth);
                if (screen.cells[cell].printed != plain.printed[cell] ||
                    !recordHolds(currentFrame(), y / CellHeight, x / CellWidth)) {
                    ADD_FAILURE() << "text record of the cell of pixel " << x << "," << y;
                    return false;
                }
            }
        }
    }
    return true;
}

TEST(ScreenRedraw, ShowsWhatDrawingEveryPixelShows) {
    // The fixed seed makes a failing step come up again on the next run with the same standard
    // library.
    std::mt19937 random(14);
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // A few shapes used again and again, many of them sharing edges as the board's cells do,
    // in a few colours, so that shapes are drawn over, drawn back and drawn over themselves.
    const std::array<std::uint8_t, 4> colors = {0, 2, 4, 11};
    std::vector<Drawing> drawings;
    for (int i = 0; i < 60; ++i) {
        // Corners fall on multiples of 10 or one pixel before, from -1 to 60, and sizes are 0 to
        // 2, 10 to 12 or 20 to 22; a size of 0 in one direction gives a line, in both a single
        // pixel.
        int x = pick(0, 6) * 10 - pick(0, 1), y = pick(0, 6) * 10 - pick(0, 1);
        int width = pick(0, 2) * 10 + pick(0, 2), height = pick(0, 2) * 10 + pick(0, 2);
        drawings.push_back({pick(0, 1) == 1, x, y, x + width, y + height,
                            colors[static_cast<std::size_t>(pick(0, 3))]});
    }
    for (int i = 0; i < 24; ++i) {  // partly off the screen, on every side
        bool far = i % 2 == 1;
        int x = far ? pick(600, 645) : pick(-12, 4), y = far ? pick(440, 485) : pick(-12, 4);
        // The second corner lies up to 20 pixels to either side of the first, so corners also come
        // in reversed order.
        drawings.push_back({pick(0, 1) == 1, x, y, x + pick(0, 40) - 20, y + pick(0, 40) - 20,
                            colors[static_cast<std::size_t>(pick(0, 3))]});
    }

    resetScreen();
    setScreenMode();
    PlainScreen plain;
    for (int step = 0; step < 10000; ++step) {
        int what = pick(0, 99);
        if (what < 90) {
            // 60 board shapes and 24 at the edges make 84, so the last index is 83; a change to
            // either loop must change this bound too.
            const Drawing& d = drawings[static_cast<std::size_t>(pick(0, 83))];
            auto [x1, y1, x2, y2] =
                std::array<float, 4>{static_cast<float>(d.x1), static_cast<float>(d.y1),
                                     static_cast<float>(d.x2), static_cast<float>(d.y2)};
            if (d.filled) {
                fillBox(x1, y1, x2, y2, d.color);
                plain.fill(d.x1, d.y1, d.x2, d.y2, d.color);
            } else {
                drawBox(x1, y1, x2, y2, d.color);
                plain.box(d.x1, d.y1, d.x2, d.y2, d.color);
            }
        } else if (what < 97) {
            // Rows 1 to 5 and columns 1 to 10 cover exactly the 80 by 80 pixels that
            // sameWhereDrawn compares at the top left.
            int row = pick(1, 5), column = pick(1, 10);
            auto color = colors[static_cast<std::size_t>(pick(0, 3))];
            char character = "#ab@ "[pick(0, 4)];
            setTextColor(color);
            locate(static_cast<float>(row), static_cast<float>(column));
            printText(std::string(1, character), NoLineEnd);
            plain.print(row, column, character, color);
        } else if (what < 99) {
            // A new shape every time, until there are more than are followed one by one.
            int x = pick(0, 70), y = pick(0, 70);
            // At most 1999 / 8192, about 0.244, so the coordinate still rounds to x, yet the
            // floats passed differ from one nudge to the next.
            float nudge = static_cast<float>(step % 2000) / 8192.0f;  // rounds away
            fillBox(static_cast<float>(x) + nudge, static_cast<float>(y), static_cast<float>(x),
                    static_cast<float>(y) + static_cast<float>(step % 7), 2);
            plain.fill(x, y, x, y + step % 7, 2);
        } else {
            clearScreen();
            plain.clear();
        }
        // Compared after each step, as later drawing could cover a wrong pixel and hide it.
        if (!sameWhereDrawn(plain)) {
            FAIL() << "after step " << step;
        }
    }
}

// A shape cut by the screen's edges, each of its pixels then painted over alone, then the shape
// drawn again: that pixel shows the shape again.
TEST(ScreenRedraw, EveryPixelOfACutShapeIsDrawnAgain) {
    const Drawing shapes[] = {
        {false, -5, -5, 0, 0, 4},       {false, -5, 3, 0, 9, 4},
        {false, 3, -5, 9, 0, 4},        {false, -3, -3, 6, 6, 4},
        {false, 634, 474, 645, 485, 4}, {false, 639, 470, 650, 479, 4},
        {false, 630, 479, 639, 490, 4}, {false, 2, -4, 2, 3, 4},
        {false, -4, 2, 3, 2, 4},        {false, 5, 5, 5, 5, 4},
        {false, 0, 0, 10, 10, 4},       {true, -3, -3, 2, 2, 4},
        {true, 636, 476, 650, 490, 4},
    };
    for (const Drawing& shape : shapes) {
        auto draw = [&shape] {
            auto [x1, y1, x2, y2] =
                std::array<float, 4>{static_cast<float>(shape.x1), static_cast<float>(shape.y1),
                                     static_cast<float>(shape.x2), static_cast<float>(shape.y2)};
            shape.filled ? fillBox(x1, y1, x2, y2, shape.color)
                         : drawBox(x1, y1, x2, y2, shape.color);
        };
        resetScreen();
        setScreenMode();
        draw();
        // A copy is needed, because the loop below repaints the live pixels while it looks for
        // those the shape drew.
        std::vector<std::uint8_t> drawn(screenState().pixels.begin(), screenState().pixels.end());
        for (int y = 0; y < ScreenHeight; ++y) {
            for (int x = 0; x < ScreenWidth; ++x) {
                if (drawn[static_cast<std::size_t>(y * ScreenWidth + x)] != shape.color) {
                    continue;
                }
                // Colour 2 differs from the shapes' colour 4, so the pixel keeps 2 if the same
                // draw call is wrongly taken as having nothing left to do.
                fillBox(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x),
                        static_cast<float>(y), 2);
                draw();
                ASSERT_EQ(screenState().pixels[static_cast<std::size_t>(y * ScreenWidth + x)],
                          shape.color)
                    << "pixel " << x << "," << y << " of the shape from " << shape.x1 << ","
                    << shape.y1;
            }
        }
    }
}

// Text printed over shapes and scrolled up with them keeps its record true.
TEST(ScreenRedraw, AScrollKeepsTheTextRecordTrue) {
    resetScreen();
    setScreenMode();
    fillBox(0, 0, 639, 479, 4);
    for (int row = 1; row <= TextRows; ++row) {
        locate(static_cast<float>(row), static_cast<float>(row));
        setTextColor(static_cast<float>(row % 16));
        printText("a#", NoLineEnd);
    }
    fillBox(0, 16 * 3 + 5, 639, 16 * 3 + 5, 2);  // a line through text row 4 before the scroll
    locate(30, 1);
    printText("");  // rows 2 to 29 move up one row
    printText("bc");
    Frame frame = currentFrame();
    EXPECT_EQ(brokenRecords(frame), "");
    EXPECT_FALSE(frame.cell(2, 3).printed);  // the line went up with its row
    EXPECT_TRUE(frame.cell(3, 5).printed);
}

TEST(ScreenRedraw, AScrollMovesWhatShapesDrew) {
    resetScreen();
    setScreenMode();
    fillBox(0, 16, 9, 25, 11);
    drawBox(0, 16, 9, 25, 4);
    locate(30, 1);
    printText("");  // rows 2 to 29 move up one row
    // The same calls as before the scroll, with the same arguments, must draw again: their first
    // result now lies 16 pixels higher, so what was at (5, 21) is at (5, 5).
    fillBox(0, 16, 9, 25, 11);
    drawBox(0, 16, 9, 25, 4);
    const ScreenState& screen = screenState();
    EXPECT_EQ(screen.pixels[static_cast<std::size_t>(5 * ScreenWidth + 5)], 11);   // moved up
    EXPECT_EQ(screen.pixels[static_cast<std::size_t>(20 * ScreenWidth + 5)], 11);  // drawn again
    EXPECT_EQ(screen.pixels[static_cast<std::size_t>(16 * ScreenWidth + 5)], 4);
}

}  // namespace
