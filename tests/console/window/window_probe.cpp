// window_probe: what an X window shows, for the window's end-to-end tests.
//
//   window_probe shot WINDOW OUT.ppm          the window's pixels as a PPM picture
//   window_probe match WINDOW EXPECTED.png    is the screen shown at a whole scale, pixel for
//                                             pixel, with black bars around? (exit 0 if so)
//   window_probe shrunk WINDOW EXPECTED.png [LEFT TOP WIDTH HEIGHT]
//                                             is it shown shrunk whole into a small window (or
//                                             that part of the window: a compositor's output)?
//   window_probe filled WINDOW EXPECTED.png LEFT TOP WIDTH HEIGHT [exact]
//                                             is the screen shown sharp at that place, at a
//                                             scale that is not whole, black around it? (each
//                                             pixel no darker or brighter than the screen pixels
//                                             it covers; with `exact`, a pixel that covers one
//                                             screen pixel only is that pixel's colour)
//   window_probe board WINDOW SCALE LEFT TOP  the board's cells and frame as seen
//   window_probe close WINDOW                 asks the window to close, as a window manager does
//
// Exit status 0: yes / done; 1: no (with the reason on standard output); 2: could not look.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/palette.h"

namespace {

// A rectangle in pixels, used both for parts of a window and for the bounds of what is drawn.
// Since right and bottom are excluded, the width is right - left, and touching boxes share no
// pixel.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // half-open
};

// An image in one common format, so that window captures and PNG files can be compared pixel by
// pixel. The vector holds width * height entries; at() does no range check, so callers must clip
// their coordinates first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row
    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

// Xlib's default handler exits with status 1, which here would read as the answer "no". Exiting
// with 2 keeps a bad window id, for instance, apart from a picture that differs.
int xError(Display*, XErrorEvent* event) {
    char text[256];
    XGetErrorText(event->display, event->error_code, text, sizeof text);
    std::printf("X error: %s\n", text);
    std::exit(2);
}

// A null name makes Xlib take the display from the DISPLAY environment variable. The handler is
// installed before any request about the window is made, so errors from those requests end in
// xError.
Display* openDisplay() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::printf("cannot open the display\n");
        std::exit(2);
    }
    XSetErrorHandler(xError);
    return display;
}

// Counts the zero bits below a channel's mask, which is how far a masked pixel must move right:
// 0xFF0000 gives 16, 0x0000FF gives 0. The test for a zero mask ends the loop, which would
// otherwise never find a set bit.
int channelShift(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// The window's pixels, or those of a part of it.
Picture capture(Display* display, Window window, const Box* part = nullptr) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    Box area = part ? *part : Box{0, 0, attributes.width, attributes.height};
    // The area must lie within the window: the X server answers a larger one with an error, which
    // ends the program through xError.
    XImage* image = XGetImage(display, window, area.left, area.top, area.right - area.left,
                              area.bottom - area.top, AllPlanes, ZPixmap);
    if (!image) {
        std::printf("cannot read the window\n");
        std::exit(2);
    }
    Picture picture{area.right - area.left, area.bottom - area.top, {}};
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height);
    int red = channelShift(image->red_mask);
    int green = channelShift(image->green_mask);
    int blue = channelShift(image->blue_mask);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            // The masks come from the image because the channel order depends on the display. The
            // packing into 0xRRGGBB below relies on channels of eight bits.
            std::uint32_t r = (pixel & image->red_mask) >> red;
            std::uint32_t g = (pixel & image->green_mask) >> green;
            std::uint32_t b = (pixel & image->blue_mask) >> blue;
            picture.rgb[static_cast<std::size_t>(y) * picture.width + x] = r << 16 | g << 8 | b;
        }
    }
    // Frees the pixel data along with the image, so nothing may read from it after this.
    XDestroyImage(image);
    return picture;
}

Picture loadPng(const char* path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        std::printf("cannot read %s\n", path);
        std::exit(2);
    }
    // The format has to be set between the two read calls and before PNG_IMAGE_SIZE, which works
    // out the buffer size from it: three bytes a pixel for RGB.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks libpng for rows without padding, so pixel i starts at byte 3 * i
    // below.
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        std::printf("cannot decode %s\n", path);
        std::exit(2);
    }
    Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    picture.rgb.resize(bytes.size() / 3);
    for (std::size_t i = 0; i < picture.rgb.size(); ++i) {
        picture.rgb[i] = std::uint32_t{bytes[3 * i]} << 16 | std::uint32_t{bytes[3 * i + 1]} << 8 |
                         bytes[3 * i + 2];
    }
    return picture;
}

std::optional<Box> nonBlackBox(const Picture& picture) {
    // Starts inside out, with left and top at their largest and right and bottom at 0, so the
    // first coloured pixel sets all four sides. A single one at 5,7 gives {5, 7, 6, 8}.
    Box box{picture.width, picture.height, 0, 0};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.at(x, y) != 0) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    // Any coloured pixel makes right at least 1, so 0 means that there was none.
    if (box.right == 0) {
        return std::nullopt;
    }
    return box;
}

int shot(Display* display, Window window, const char* path) {
    Picture picture = capture(display, window);
    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        std::printf("cannot write %s\n", path);
        return 2;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", picture.width, picture.height);
    for (std::uint32_t rgb : picture.rgb) {
        unsigned char bytes[3] = {static_cast<unsigned char>(rgb >> 16),
                                  static_cast<unsigned char>(rgb >> 8),
                                  static_cast<unsigned char>(rgb)};
        std::fwrite(bytes, 1, 3, file);
    }
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here; that
    // counts as a failure to write.
    return std::fclose(file) == 0 ? 0 : 2;
}

// Finds scale and offset from where the non-black pixels lie, then checks every pixel.
int match(Display* display, Window window, const char* expectedPath) {
    Picture expected = loadPng(expectedPath);
    Picture shown = capture(display, window);
    // The screen may have black edges of its own, which can't be told from the bars around the
    // picture. Comparing the bounds of the coloured parts avoids having to know where the picture
    // begins.
    std::optional<Box> want = nonBlackBox(expected);
    std::optional<Box> got = nonBlackBox(shown);
    if (!want || !got) {
        std::printf("differs: %s is all black\n", got ? "the expected screen" : "the window");
        return 1;
    }
    int wantWidth = want->right - want->left;
    int wantHeight = want->bottom - want->top;
    int gotWidth = got->right - got->left;
    int gotHeight = got->bottom - got->top;
    // Division rounds down, so the products are compared as well: content 600 wide shown 1201 wide
    // gives scale 2, but 2 * 600 is not 1201. A box that was found is at least one pixel wide, so
    // the divisor is not 0.
    int scale = gotWidth / wantWidth;
    if (scale < 1 || gotWidth != scale * wantWidth || gotHeight != scale * wantHeight) {
        std::printf("differs: content %dx%d shown as %dx%d, no whole scale\n", wantWidth,
                    wantHeight, gotWidth, gotHeight);
        return 1;
    }
    // Goes back from the content to the corner of the whole picture: content starting at screen
    // column 10 and seen at window column 340 at scale 2 puts the picture's left edge at 340 - 20
    // = 320.
    int left = got->left - want->left * scale;
    int top = got->top - want->top * scale;
    // Printed before the remaining checks, so the measured scale and place are in the output even
    // when the pixels differ.
    std::printf("scale %d left %d top %d width %d height %d\n", scale, left, top, shown.width,
                shown.height);
    if (left < 0 || top < 0 || left + expected.width * scale > shown.width ||
        top + expected.height * scale > shown.height) {
        std::printf("differs: the picture does not fit in the window\n");
        return 1;
    }
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            int px = x - left;
            int py = y - top;
            bool inside =
                px >= 0 && py >= 0 && px < expected.width * scale && py < expected.height * scale;
            // Each screen pixel fills a square of scale by scale: with left 40 and scale 3, window
            // column 45 is 5 into the picture and shows screen column 1. Outside, the wanted
            // colour is black and the screen is not indexed.
            std::uint32_t wanted = inside ? expected.at(px / scale, py / scale) : 0;
            if (shown.at(x, y) != wanted) {
                std::printf("differs at window %d,%d (%s %d,%d): got %06X want %06X\n", x, y,
                            inside ? "screen" : "outside the picture", px / scale, py / scale,
                            shown.at(x, y), wanted);
                return 1;
            }
        }
    }
    std::printf("same\n");
    return 0;
}

// A window smaller than the screen: the picture keeps its 4:3 shape, fills the window one way
// and is centred the other; each pixel shows a colour from its place in the screen.
int shrunk(Display* display, Window window, const char* expectedPath, const Box* part) {
    Picture expected = loadPng(expectedPath);
    Picture shown = capture(display, window, part);
    int width = shown.width;
    // Tries the full window width first and falls back to the full height if that is too tall. For
    // a 640x480 screen in a 600x200 window, 450 rows don't fit, so the width becomes 200 * 640 /
    // 480 = 266 and the left bar (600 - 266) / 2 = 167.
    int height = shown.width * expected.height / expected.width;
    if (height > shown.height) {
        height = shown.height;
        width = shown.height * expected.width / expected.height;
    }
    int left = (shown.width - width) / 2;
    int top = (shown.height - height) / 2;
    std::printf("picture %dx%d at %d,%d in %dx%d\n", width, height, left, top, shown.width,
                shown.height);
    bool anyColour = false;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            std::uint32_t colour = shown.at(x, y);
            bool inside = x >= left && y >= top && x < left + width && y < top + height;
            bool fits = colour == 0;
            if (inside) {
                // The screen area this pixel covers, one screen pixel wider on each side.
                int x0 = std::max((x - left) * expected.width / width - 1, 0);
                // With 640 columns shown in 266, the first pixel may take its colour from columns
                // 0 to 2. The extra pixel on each side allows for different rounding in the
                // scaler, and the clamps keep the search on the screen.
                int x1 = std::min((x - left + 1) * expected.width / width + 1, expected.width);
                int y0 = std::max((y - top) * expected.height / height - 1, 0);
                int y1 = std::min((y - top + 1) * expected.height / height + 1, expected.height);
                // Inside the picture, black gets no free pass: it too must occur in the area
                // searched.
                fits = false;
                for (int sy = y0; sy < y1 && !fits; ++sy) {
                    for (int sx = x0; sx < x1 && !fits; ++sx) {
                        // The colour must equal a screen pixel exactly, so a blend of neighbours
                        // is rejected.
                        fits = expected.at(sx, sy) == colour;
                    }
                }
                anyColour = anyColour || colour != 0;
            }
            if (!fits) {
                std::printf("differs at window %d,%d (%s): %06X\n", x, y,
                            inside ? "a colour from elsewhere" : "outside the picture", colour);
                return 1;
            }
        }
    }
    // On a mostly black screen, an all-black window could find a black pixel near every place and
    // pass the loop; this catches it.
    if (!anyColour) {
        std::printf("differs: the window is all black\n");
        return 1;
    }
    std::printf("same\n");
    return 0;
}

// The 5×5 board in the top-left corner: '#' lit (colour 11) and '.' dark (colour 0) insides,
// the cell whose whole outline is green (colour 2), and whether every other outline pixel is red.
int board(Display* display, Window window, int scale, int left, int top) {
    Picture shown = capture(display, window);
    // Reads one screen pixel as a palette index, or -1 if it lies off the window or its colour is
    // not in the palette. As -1 equals no index, such pixels fail every colour test below.
    auto colourAt = [&](int sx, int sy) -> int {
        // Samples the middle of the enlarged pixel: at scale 3, screen column 5 is read at left +
        // 16, the centre of 15 to 17.
        int x = left + sx * scale + scale / 2;
        int y = top + sy * scale + scale / 2;
        if (x < 0 || y < 0 || x >= shown.width || y >= shown.height) {
            return -1;
        }
        std::uint32_t rgb = shown.at(x, y);
        for (int index = 0; index < 16; ++index) {
            const console::Rgb& entry = console::VgaPalette[index];
            if ((std::uint32_t{entry.r} << 16 | std::uint32_t{entry.g} << 8 | entry.b) == rgb) {
                return index;
            }
        }
        return -1;
    };
    // Cells are 10 pixels apart and share their border lines: column 1 runs from 10 to 20, and
    // column 2 starts at 20 again. Both ends are therefore included.
    auto onOutline = [](int sx, int sy, int column, int row) {
        int x0 = 10 * column, y0 = 10 * row;
        bool withinX = sx >= x0 && sx <= x0 + 10, withinY = sy >= y0 && sy <= y0 + 10;
        return (withinX && (sy == y0 || sy == y0 + 10)) || (withinY && (sx == x0 || sx == x0 + 10));
    };
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            int inside = colourAt(10 * column + 5, 10 * row + 5);
            std::putchar(inside == 11 ? '#' : inside == 0 ? '.' : '?');
        }
        std::putchar('\n');
    }
    // Takes the first cell, row by row, whose outline is green all round. A neighbour of the
    // framed cell shares just one green side with it, so it doesn't qualify by that alone.
    std::optional<std::pair<int, int>> frame;
    for (int row = 0; row < 5 && !frame; ++row) {
        for (int column = 0; column < 5 && !frame; ++column) {
            bool green = true;
            for (int sy = 10 * row; sy <= 10 * row + 10; ++sy) {
                for (int sx = 10 * column; sx <= 10 * column + 10; ++sx) {
                    if (onOutline(sx, sy, column, row) && colourAt(sx, sy) != 2) {
                        green = false;
                    }
                }
            }
            if (green) {
                frame = std::make_pair(column, row);
            }
        }
    }
    if (frame) {
        std::printf("frame %d %d\n", frame->first, frame->second);
    } else {
        std::printf("frame none\n");
    }
    bool red = true;
    // Five cells of 10 pixels have six lines each way, at 0, 10 and so on to 50, hence the
    // inclusive bound. Pixels of the green frame are skipped even where they also border another
    // cell.
    for (int sy = 0; sy <= 50; ++sy) {
        for (int sx = 0; sx <= 50; ++sx) {
            bool grid = sx % 10 == 0 || sy % 10 == 0;
            bool framed = frame && onOutline(sx, sy, frame->first, frame->second);
            if (grid && !framed && colourAt(sx, sy) != 4) {
                red = false;
            }
        }
    }
    std::printf("grid %s\n", red ? "red" : "not red");
    // The findings are only printed; judging them is left to the caller, so the status is 0
    // whatever the board looks like.
    return 0;
}

int closeWindow(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 says that the data is a list of longs, matching the use of data.l below.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the event goes to the client that created the window, which is
    // where a window manager's close request goes too.
    XSendEvent(display, window, False, NoEventMask, &event);
    // Sends the queued request and waits until the server has handled it, so an error reaches
    // xError before success is returned. It does not wait for the window to close.
    XSync(display, False);
    return 0;
}

// The screen pixels [first, last] that window pixel `at` of a picture `size` pixels long covers.
std::pair<int, int> covered(int at, int size, int length) {
    // With 640 screen pixels over 1024, window pixel 1 spans 0.625 to 1.25 and gives {0, 1}, while
    // pixel 2 spans 1.25 to 1.875 and gives {1, 1}. The 64-bit product can't overflow for int
    // inputs.
    int first = static_cast<int>(std::int64_t{at} * length / size);
    // Subtracting 1 before dividing leaves out a screen pixel that begins exactly where this
    // window pixel ends.
    int last = static_cast<int>((std::int64_t{at + 1} * length - 1) / size);
    return {first, std::min(last, length - 1)};
}

int filled(Display* display, Window window, const char* expectedPath, Box place, bool exact) {
    Picture shown = capture(display, window);
    Picture expected = loadPng(expectedPath);
    int width = place.right - place.left;
    int height = place.bottom - place.top;
    // The loops below visit only pixels the window has, so a place reaching past its right or
    // bottom edge would otherwise go partly unchecked.
    if (place.right > shown.width || place.bottom > shown.height) {
        std::printf("the window is %dx%d\n", shown.width, shown.height);
        return 1;
    }
    int wrong = 0;
    std::string first;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            std::uint32_t got = shown.at(x, y);
            bool inside = x >= place.left && x < place.right && y >= place.top && y < place.bottom;
            bool ok = got == 0;
            if (inside) {
                // These bounds include their last pixel, unlike those of a Box, so the loops over
                // them use <=.
                auto [left, right] = covered(x - place.left, width, expected.width);
                auto [top, bottom] = covered(y - place.top, height, expected.height);
                ok = true;
                // Goes through blue, green and red in turn, as each channel of a blend must lie
                // between the darkest and brightest value of that channel among the covered
                // pixels.
                for (int shift = 0; shift < 24; shift += 8) {
                    std::uint32_t low = 255;
                    std::uint32_t high = 0;
                    for (int sy = top; sy <= bottom; ++sy) {
                        for (int sx = left; sx <= right; ++sx) {
                            std::uint32_t channel = (expected.at(sx, sy) >> shift) & 0xFF;
                            low = std::min(low, channel);
                            high = std::max(high, channel);
                        }
                    }
                    std::uint32_t channel = (got >> shift) & 0xFF;
                    // Allows one step either way for rounding: a range of 0x00 to 0xAA accepts up
                    // to 0xAB. The 1 is added to channel because low - 1 would wrap round to a
                    // huge unsigned number when low is 0.
                    ok = ok && channel + 1 >= low && channel <= high + 1;
                }
                // A pixel within a single screen pixel has nothing to blend with, so the exact
                // mode replaces the tolerant result with plain equality.
                if (exact && left == right && top == bottom) {
                    ok = got == expected.at(left, top);
                }
            }
            // The count goes up only for wrong pixels, because && skips wrong++ when ok is true.
            // Its old value is 0 just once, so only the first one is described.
            if (!ok && wrong++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, "window pixel %d,%d is %06X", x, y,
                              static_cast<unsigned>(got));
                first = text;
            }
        }
    }
    if (wrong) {
        std::printf("%d pixels wrong, the first %s\n", wrong, first.c_str());
        return 1;
    }
    std::printf("filled %dx%d at %d,%d in %dx%d\n", width, height, place.left, place.top,
                shown.width, shown.height);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: window_probe shot|match|shrunk|filled|board|close WINDOW ...\n");
        return 2;
    }
    std::string command = argv[1];
    // Base 0 accepts both decimal and 0x-prefixed ids, so an id can be passed on in either form.
    Window window = std::strtoul(argv[2], nullptr, 0);
    Display* display = openDisplay();
    // Stays 2, "could not look", unless a command with the right number of arguments replaces it.
    // The counts compared below include the program's name.
    int status = 2;
    if (command == "shot" && argc == 4) {
        status = shot(display, window, argv[3]);
    } else if (command == "match" && argc == 4) {
        status = match(display, window, argv[3]);
    } else if (command == "shrunk" && argc == 4) {
        status = shrunk(display, window, argv[3], nullptr);
    } else if (command == "shrunk" && argc == 8) {
        // Turns a place and size into half-open edges: 100 50 320 240 becomes {100, 50, 420, 290}.
        Box part{std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[4]) + std::atoi(argv[6]),
                 std::atoi(argv[5]) + std::atoi(argv[7])};
        status = shrunk(display, window, argv[3], &part);
    } else if (command == "filled" && (argc == 8 || argc == 9)) {
        Box place{std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[4]) + std::atoi(argv[6]),
                  std::atoi(argv[5]) + std::atoi(argv[7])};
        status = filled(display, window, argv[3], place, argc == 9);
    } else if (command == "board" && argc == 6) {
        status = board(display, window, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    } else if (command == "close" && argc == 3) {
        status = closeWindow(display, window);
    } else {
        std::fprintf(stderr, "window_probe: bad arguments\n");
    }
    XCloseDisplay(display);
    return status;
}
