// The screen's picture in the window: drawn, scaled, straight into the window's framebuffer
// (SDL_GetWindowSurface), and only what changed put on the screen.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "console/frame.h"
#include "console/picture_layout.h"
#include "console/window/framebuffer_prefill.h"

struct SDL_Window;
struct SDL_Surface;

namespace console {

class WindowPicture {
  public:
    // Starts allocating the framebuffer's pages, so that the first show need not fault them in
    // one by one.
    WindowPicture(SDL_Window* window, const SDL_Surface& surface);

    // Puts the frame on the screen where it changed since the last show, and all of it when it
    // is due again.
    void show(const Frame& frame);

    // The window was shown, exposed, resized or put in or out of fullscreen, or what is behind
    // its framebuffer was lost (a renderer's textures, where SDL keeps the framebuffer in one):
    // the whole picture is due again.
    void markDirty() { wholeDue_ = true; }

    // Whether the picture fills the area where a whole scale would leave much of it unused
    // (pictureRect's `fill`), as in fullscreen; off at first.
    void setFill(bool fill) {
        wholeDue_ = wholeDue_ || fill != fill_;
        fill_ = fill;
    }

    // The size in pixels of the area the picture was last placed in (zero before the first),
    // and whether it filled it, so that a click maps back through what the person saw.
    PixelSize placedIn() const { return placedIn_; }
    bool filled() const { return filled_; }

  private:
    SDL_Window* window_ = nullptr;
    std::array<std::uint32_t, 16> colors_{};  // the palette as the framebuffer's pixels
    std::uint64_t shownVersion_ = 0;          // of the frame the framebuffer holds
    bool wholeDue_ = true;  // nothing drawn yet, the window changed, or an update failed
    bool fill_ = false;
    PixelSize placedIn_;        // the framebuffer's size when the picture was last drawn
    bool filled_ = false;       // and whether it filled it
    FramebufferPrefill pages_;  // of the first framebuffer, waited for before drawing
};

// The picture for this window; null if the window's framebuffer cannot be had or is not one of
// 32-bit pixels that can be written without locking.
std::unique_ptr<WindowPicture> openPicture(SDL_Window* window);

}  // namespace console
