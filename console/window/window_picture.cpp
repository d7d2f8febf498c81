#include "console/window/window_picture.h"

#include <array>
#include <cstdint>

#include "console/palette.h"
#include "console/picture_layout.h"
#include "console/window/window_scaling.h"
#include "console/window/window_sdl.h"

namespace console {

WindowPicture::WindowPicture(SDL_Window* window, const SDL_Surface& surface) : window_(window) {
    pages_.start(surface.pixels, std::size_t(surface.pitch) * surface.h);
}

// Draws what changed and puts only that on the screen; the whole window when it is due.
void WindowPicture::show(const Frame& frame) {
    bool whole = wholeDue_;
    if (!whole && frame.version == shownVersion_) {
        return;
    }
    pages_.wait();
    SDL_Surface* surface = sdl.GetWindowSurface(window_);  // new after a resize
    if (!surface || surface->format->BytesPerPixel != 4) {
        wholeDue_ = true;  // again at the next show
        return;
    }
    shownVersion_ = frame.version;
    wholeDue_ = false;
    Rect picture = pictureRect(surface->w, surface->h, fill_);
    placedIn_ = PixelSize{surface->w, surface->h};
    filled_ = fill_;
    const SDL_PixelFormat& format = *surface->format;
    PixelTarget target{
        static_cast<std::uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h,
        // Pixels that are four 8-bit channels can be blended byte by byte.
        format.Rloss == 0 && format.Gloss == 0 && format.Bloss == 0 && format.Rshift % 8 == 0 &&
            format.Gshift % 8 == 0 && format.Bshift % 8 == 0};
    if (whole) {
        // A new framebuffer after a resize may have another pixel format.
        for (std::size_t i = 0; i < VgaPalette.size(); ++i) {
            Rgb rgb = VgaPalette[i];
            colors_[i] = sdl.MapRGB(surface->format, rgb.r, rgb.g, rgb.b);
        }
        if (picture.left != 0 || picture.top != 0 || picture.right != surface->w ||
            picture.bottom != surface->h) {
            sdl.FillRect(surface, nullptr, colors_[0]);  // black bars
        }
        drawScaled(frame.pixels, WholeScreen, picture, target, colors_);
        if (sdl.UpdateWindowSurface(window_) != 0) {
            wholeDue_ = true;
        }
        return;
    }
    Rect drawn = drawScaled(frame.pixels, frame.changed, picture, target, colors_);
    if (drawn.empty()) {
        return;
    }
    SDL_Rect rect{drawn.left, drawn.top, drawn.right - drawn.left, drawn.bottom - drawn.top};
    if (sdl.UpdateWindowSurfaceRects(window_, &rect, 1) != 0) {
        wholeDue_ = true;
    }
}

std::unique_ptr<WindowPicture> openPicture(SDL_Window* window) {
    SDL_Surface* surface = sdl.GetWindowSurface(window);
    if (!surface || surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) {
        return nullptr;
    }
    return std::make_unique<WindowPicture>(window, *surface);
}

}  // namespace console
