// quorbel-icon SCREEN.png SIZE ICON.png: a desktop icon of SIZE×SIZE pixels, made from a screen
// that quorbel-replay drew. Takes the 51×51-pixel board from the top-left corner and centres it
// on a transparent square: enlarged by the largest whole number that fits, with sharp pixels,
// or, on an icon smaller than the board, redrawn cell by cell (every outline one pixel, every
// cell's inside shrunk evenly), so that the 25 cells and the frame stay apart at 16 pixels.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int CellPitch = 10;  // a cell's outline and its 9-pixel inside
constexpr int Cells = 5;
constexpr int BoardSize = Cells * CellPitch + 1;  // and the closing outline
constexpr int MinimumIcon = Cells * 3 + 1;        // two pixels of inside per cell

// The board pixel that icon pixel `at` (0 at the board's first icon pixel) shows along one
// axis, and how many icon pixels the board spans.
struct Axis {
    int span = 0;
    int pitch = 0;  // icon pixels per cell when redrawn cell by cell, 0 when enlarged
    int scale = 1;

    explicit Axis(int size) {
        if (size >= BoardSize) {
            scale = size / BoardSize;
            span = BoardSize * scale;
        } else {
            pitch = (size - 1) / Cells;
            span = Cells * pitch + 1;
        }
    }
    int boardPixel(int at) const {
        if (pitch == 0) {
            return at / scale;
        }
        int cell = at / pitch, within = at % pitch;
        if (cell == Cells) {
            return BoardSize - 1;
        }
        if (within == 0) {
            return cell * CellPitch;
        }
        return cell * CellPitch + 1 + (within - 1) * (CellPitch - 1) / (pitch - 1);
    }
};

}  // namespace

int main(int argc, char** argv) {
    int size = argc == 4 ? std::atoi(argv[2]) : 0;
    if (argc != 4 || size < MinimumIcon || size > 1024) {
        std::fprintf(stderr, "usage: quorbel-icon SCREEN.png SIZE ICON.png (SIZE %d to 1024)\n",
                     MinimumIcon);
        return 2;
    }
    png_image screen{};
    screen.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&screen, argv[1])) {
        std::fprintf(stderr, "quorbel-icon: cannot read %s: %s\n", argv[1], screen.message);
        return 1;
    }
    screen.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(screen));
    if (!png_image_finish_read(&screen, nullptr, pixels.data(), 0, nullptr) ||
        screen.width < BoardSize || screen.height < BoardSize) {
        std::fprintf(stderr, "quorbel-icon: cannot decode %s\n", argv[1]);
        return 1;
    }
    Axis axis(size);
    int margin = (size - axis.span) / 2;
    std::vector<png_byte> icon(static_cast<std::size_t>(size) * size * 4, 0);
    for (int y = 0; y < axis.span; ++y) {
        for (int x = 0; x < axis.span; ++x) {
            const png_byte* from =
                &pixels[(axis.boardPixel(y) * screen.width + axis.boardPixel(x)) * 4];
            png_byte* to = &icon[((y + margin) * size + x + margin) * 4];
            for (int channel = 0; channel < 4; ++channel) {
                to[channel] = from[channel];
            }
        }
    }
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = static_cast<png_uint_32>(size);
    out.height = static_cast<png_uint_32>(size);
    out.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&out, argv[3], 0, icon.data(), 0, nullptr)) {
        std::fprintf(stderr, "quorbel-icon: cannot write %s: %s\n", argv[3], out.message);
        return 1;
    }
    return 0;
}
