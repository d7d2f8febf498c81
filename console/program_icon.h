// The program's icon, for the presenters that can show one (a window's title bar, a task
// bar). The program hands it over before it runs; presenters take it as a picture and nothing
// more.
#pragma once

#include <cstdint>
#include <span>

namespace console {

struct IconPicture {
    int width = 0;
    int height = 0;
    std::span<const std::uint32_t> pixels;  // 0xAARRGGBB, row by row; empty: no icon
};

// `icon.pixels` must outlive the run.
void setProgramIcon(IconPicture icon);
const IconPicture& programIcon();

}  // namespace console
