// quorbel-icon IN.png OUT.png: the desktop icon, made from a screen that quorbel-replay drew.
// Takes the 51×51-pixel board from the top-left corner, enlarges it 5 times with sharp pixels
// and puts it on a transparent 256×256 square.
#include <png.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int BoardSize = 51;  // 5 cells of 10 pixels and the closing outline
constexpr int Scale = 5;
constexpr int IconSize = 256;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quorbel-icon SCREEN.png ICON.png\n");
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
    std::vector<png_byte> icon(IconSize * IconSize * 4, 0);
    int margin = (IconSize - BoardSize * Scale) / 2;
    for (int y = 0; y < BoardSize * Scale; ++y) {
        for (int x = 0; x < BoardSize * Scale; ++x) {
            const png_byte* from = &pixels[((y / Scale) * screen.width + x / Scale) * 4];
            png_byte* to = &icon[((y + margin) * IconSize + x + margin) * 4];
            for (int channel = 0; channel < 4; ++channel) {
                to[channel] = from[channel];
            }
        }
    }
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = IconSize;
    out.height = IconSize;
    out.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&out, argv[2], 0, icon.data(), 0, nullptr)) {
        std::fprintf(stderr, "quorbel-icon: cannot write %s: %s\n", argv[2], out.message);
        return 1;
    }
    return 0;
}
