// The image mode's bytes decoded as a terminal would (libsixel for sixel, the kitty graphics
// payload by hand) and compared with the game's own pixels.
#include "console/terminal/image_output.h"

#include <sixel.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "console/palette.h"
#include "console/run.h"
#include "game/screens.h"
#include "support/fresh_run.h"
#include "tools/replay/replay_options.h"

namespace console::terminal {
namespace {

using Canvas = std::vector<int>;  // ScreenWidth × ScreenHeight VGA colours, -1 for unknown

int vgaOf(int r, int g, int b, int tolerance) {
    for (int i = 0; i < 16; ++i) {
        Rgb c = VgaPalette[static_cast<std::size_t>(i)];
        if (std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
            std::abs(c.b - b) <= tolerance) {
            return i;
        }
    }
    return -1;
}

// Paints each "CSI row;col H" + sixel image of `bytes` onto `canvas`, cells being w × h pixels.
void paintSixel(const std::string& bytes, int cellWidth, int cellHeight, Canvas& canvas) {
    std::size_t at = 0;
    while ((at = bytes.find("\x1b[", at)) != std::string::npos) {
        std::size_t h = bytes.find('H', at);
        int row = std::stoi(bytes.substr(at + 2)) - 1;
        int column = std::stoi(bytes.substr(bytes.find(';', at) + 1)) - 1;
        std::size_t start = bytes.find("\x1bP", h);
        std::size_t end = bytes.find("\x1b\\", start) + 2;
        std::string sixel = bytes.substr(start, end - start);
        // The declared size: bits beyond it in the last band stay transparent.
        std::size_t raster = sixel.find('"');
        int declaredWidth = 0, declaredHeight = 0;
        std::sscanf(sixel.c_str() + raster, "\"1;1;%d;%d", &declaredWidth, &declaredHeight);

        unsigned char* pixels = nullptr;
        unsigned char* palette = nullptr;
        int width = 0, height = 0, colors = 0;
        ASSERT_EQ(sixel_decode_raw(reinterpret_cast<unsigned char*>(sixel.data()),
                                   static_cast<int>(sixel.size()), &pixels, &width, &height,
                                   &palette, &colors, nullptr),
                  SIXEL_OK);
        ASSERT_GE(width, declaredWidth);
        ASSERT_GE(height, declaredHeight);
        for (int y = 0; y < declaredHeight; ++y) {
            for (int x = 0; x < declaredWidth; ++x) {
                int index = pixels[y * width + x];
                int rgb =
                    vgaOf(palette[index * 3], palette[index * 3 + 1], palette[index * 3 + 2], 2);
                EXPECT_EQ(rgb, index) << "register " << index << " holds another colour";
                int px = column * cellWidth + x, py = row * cellHeight + y;
                ASSERT_LT(px, ScreenWidth);
                ASSERT_LT(py, ScreenHeight);
                canvas[static_cast<std::size_t>(py * ScreenWidth + px)] = rgb;
            }
        }
        free(pixels);
        free(palette);
        at = end;
    }
}

std::string base64Decode(const std::string& text) {
    std::string out;
    int bits = 0, value = 0;
    for (char c : text) {
        const std::string digits =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::size_t d = digits.find(c);
        if (d == std::string::npos) {
            continue;
        }
        value = (value << 6) | static_cast<int>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((value >> bits) & 0xFF);
        }
    }
    return out;
}

// Applies kitty graphics commands: a=T (the whole image) and a=f (a rectangle of frame 1),
// unless the terminal ignores frames.
void paintKitty(const std::string& bytes, Canvas& canvas, bool frames = true) {
    std::map<std::string, std::string> keys;
    std::string payload;
    std::size_t at = 0;
    while ((at = bytes.find("\x1b_G", at)) != std::string::npos) {
        std::size_t semi = bytes.find(';', at);
        std::size_t end = bytes.find("\x1b\\", at);
        std::string control = bytes.substr(at + 3, std::min(semi, end) - at - 3);
        for (std::size_t k = 0; k < control.size();) {
            std::size_t comma = std::min(control.find(',', k), control.size());
            std::string pair = control.substr(k, comma - k);
            keys[pair.substr(0, pair.find('='))] = pair.substr(pair.find('=') + 1);
            k = comma + 1;
        }
        if (semi < end) {
            payload += bytes.substr(semi + 1, end - semi - 1);
        }
        at = end + 2;
        if (keys["m"] == "1") {
            continue;  // more pieces follow
        }
        if (keys["a"] == "T" || (keys["a"] == "f" && frames)) {
            EXPECT_EQ(keys["f"], "24");
            EXPECT_EQ(keys["o"], "z");
            EXPECT_EQ(keys["q"], "2");  // no replies that could reach the keys
            int width = std::stoi(keys["s"]), height = std::stoi(keys["v"]);
            int left = keys["a"] == "f" ? std::stoi(keys["x"]) : 0;
            int top = keys["a"] == "f" ? std::stoi(keys["y"]) : 0;
            std::string packed = base64Decode(payload);
            std::vector<unsigned char> rgb(static_cast<std::size_t>(width * height * 3));
            uLongf size = rgb.size();
            ASSERT_EQ(uncompress(rgb.data(), &size, reinterpret_cast<const Bytef*>(packed.data()),
                                 packed.size()),
                      Z_OK);
            ASSERT_EQ(size, rgb.size());
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const unsigned char* p = &rgb[static_cast<std::size_t>((y * width + x) * 3)];
                    canvas[static_cast<std::size_t>((top + y) * ScreenWidth + left + x)] =
                        vgaOf(p[0], p[1], p[2], 0);
                }
            }
        }
        keys.clear();
        payload.clear();
    }
}

// A game played key by key, every frame handed out brought to the image as the presenter brings
// it; after each key `check` gets the bytes and the frame.
const std::vector<std::string> Keys = {"1", "Enter", "Enter", "Right", "Down", "Enter"};

void play(ImageOutput& image,
          const std::function<void(const std::string& bytes, const Frame& frame)>& check) {
    std::vector<ScriptStep> steps;
    for (const std::string& key : Keys) {
        steps.push_back(*replay::parseScriptToken(key));
    }
    std::size_t checked = 0;
    startFreshRun(std::move(steps), std::nullopt, [&](std::size_t, const Frame& frame) {
        check(image.update(frame), frame);
        ++checked;
    });
    runProgram(quorbelMain);
    ASSERT_EQ(checked, Keys.size());
}

Canvas pixelsOf(const Frame& frame) {
    return Canvas(frame.pixels.begin(), frame.pixels.end());
}

TEST(TerminalImageOutput, SixelImagesShowTheScreenPixelForPixel) {
    struct CellSize {
        int width, height;
    };
    for (CellSize cell : {CellSize{8, 16}, CellSize{10, 20}, CellSize{11, 22}, CellSize{0, 0}}) {
        Capabilities capabilities;
        capabilities.sixel = true;
        capabilities.cellWidth = cell.width;
        capabilities.cellHeight = cell.height;
        ImageOutput image(ImageOutput::Sixel, capabilities, TerminalSize{});
        Canvas canvas(ScreenWidth * ScreenHeight, -1);
        std::size_t keys = 0, lastBytes = 0;
        play(image, [&](const std::string& bytes, const Frame& frame) {
            ++keys;
            lastBytes = bytes.size();
            paintSixel(bytes, cell.width ? cell.width : 8, cell.height ? cell.height : 16, canvas);
            // Each part ends on a cell's edge, or the screen's (mlterm blanks the rest of a
            // cell an image covers in part); it starts on one by its place.
            for (std::size_t at = 0; cell.width && (at = bytes.find("\"1;1;", at)) != bytes.npos;
                 ++at) {
                std::size_t h = bytes.rfind('H', at), semicolon = bytes.rfind(';', h);
                int column = std::stoi(bytes.substr(semicolon + 1)) - 1;
                int row = std::stoi(bytes.substr(bytes.rfind('[', semicolon) + 1)) - 1;
                int width = std::stoi(bytes.substr(at + 5));
                int height = std::stoi(bytes.substr(bytes.find(';', at + 5) + 1));
                int right = column * cell.width + width, bottom = row * cell.height + height;
                EXPECT_TRUE(right % cell.width == 0 || right == ScreenWidth) << right;
                EXPECT_TRUE(bottom % cell.height == 0 || bottom == ScreenHeight) << bottom;
            }
            ASSERT_EQ(canvas, pixelsOf(frame))
                << "cell " << cell.width << "x" << cell.height << " after " << keys << " keys";
        });
        if (cell.width != 0) {  // a key in play rewrites the board's cells, not the screen
            EXPECT_LT(lastBytes, 3000u);
        }
    }
}

// Updates go as frames of the image where the terminal is kitty, else as the whole image again
// (Konsole ignores frames): either way the terminal shows the screen.
TEST(TerminalImageOutput, KittyImageShowsTheScreenPixelForPixel) {
    for (bool frames : {true, false}) {
        Capabilities capabilities;
        capabilities.kittyFrames = frames;
        ImageOutput image(ImageOutput::Kitty, capabilities, TerminalSize{});
        Canvas canvas(ScreenWidth * ScreenHeight, -1);
        std::size_t keys = 0;
        play(image, [&](const std::string& bytes, const Frame& frame) {
            paintKitty(bytes, canvas, frames);
            ASSERT_EQ(canvas, pixelsOf(frame)) << "after " << ++keys << " keys, frames " << frames;
            if (frames && keys > 1) {  // a key redraws a rectangle, not the screen
                EXPECT_EQ(bytes.find("a=T"), std::string::npos);
            }
        });
    }
}

TEST(TerminalImageOutput, SixelNeedsARowBelowTheImage) {
    Capabilities capabilities;
    EXPECT_EQ(ImageOutput(ImageOutput::Sixel, capabilities, {}).sizeNeeded().rows, 31);
    capabilities.cellWidth = 7;
    capabilities.cellHeight = 14;  // 480 / 14 → 35 rows of image
    Requirement need = ImageOutput(ImageOutput::Sixel, capabilities, {}).sizeNeeded();
    EXPECT_EQ(need.columns, 92);
    EXPECT_EQ(need.rows, 36);
}

// The image takes the cells its pixels cover, fewer than 80 x 30 where the cells are larger:
// it is centred by that. A cell size no terminal has is not taken; the pixels the terminal
// reports for its window are then.
TEST(TerminalImageOutput, TakesTheCellsItCovers) {
    struct Case {
        int cellWidth, cellHeight;
        TerminalSize size;
        int columns, rows;
    };
    const std::vector<Case> cases = {
        {11, 22, {}, 59, 22},                        // xterm, DejaVu Sans Mono 13
        {9, 18, {}, 72, 27},                         // kitty
        {0, 0, {100, 36, 1000, 684}, 64, 26},        // told by the window's pixels only
        {5000, 5000, {100, 36, 1000, 684}, 64, 26},  // an answer no terminal gives
        {0, 0, {1, 1, 65535, 65535}, 80, 30},        // nor window pixels: not known
    };
    for (const Case& c : cases) {
        Capabilities capabilities;
        capabilities.cellWidth = c.cellWidth;
        capabilities.cellHeight = c.cellHeight;
        ImageOutput image(ImageOutput::Kitty, capabilities, c.size);
        EXPECT_EQ(image.columns(), c.columns) << c.cellWidth << " " << c.size.pixelWidth;
        EXPECT_EQ(image.rows(), c.rows) << c.cellWidth << " " << c.size.pixelWidth;
        EXPECT_EQ(image.sizeNeeded().columns, c.columns);
    }
}

}  // namespace
}  // namespace console::terminal
