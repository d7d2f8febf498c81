/*
 * Keeps one picture, copying its span but not the pixels; a size that disagrees with the pixel
 * count leaves no icon.
 */
#include "console/program_icon.h"

namespace console {

namespace {
IconPicture current;
}  // namespace

void setProgramIcon(IconPicture picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height)) {
        picture = IconPicture{};
    }
    current = picture;
}

const IconPicture& programIcon() {
    return current;
}

}  // namespace console
