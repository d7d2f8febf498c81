// The screen's picture in the window, by one of two ways: a texture that a renderer scales, or
// the window's framebuffer drawn into directly.
#pragma once

#include <memory>

#include "console/frame.h"
#include "console/picture_layout.h"

struct SDL_Window;

namespace console {

class WindowPicture {
  public:
    virtual ~WindowPicture() = default;

    // Puts the frame on the screen where it changed since the last show, and all of it when it
    // is due again.
    virtual void show(const Frame& frame) = 0;

    // The window was shown, exposed, resized or put in or out of fullscreen: the whole picture
    // is due again.
    virtual void markDirty() = 0;

    // The renderer lost what its textures held (SDL_RENDER_TARGETS_RESET), or its device and
    // the textures with it (SDL_RENDER_DEVICE_RESET): filled, or made, again at the next show.
    virtual void contentsLost() = 0;
    virtual void deviceLost() = 0;

    // Whether the picture fills the area where a whole scale would leave much of it unused
    // (pictureRect's `fill`), as in fullscreen; off at first.
    virtual void setFill(bool fill) = 0;

    // The size in pixels of the area the picture was last placed in (zero before the first),
    // and whether it filled it, so that a click maps back through what the person saw.
    virtual PixelSize placedIn() const = 0;
    virtual bool filled() const = 0;
};

// The picture for this window: the window's framebuffer, unless SDL_RENDER_DRIVER asks for a
// renderer other than SDL's software one, when it is a texture through that renderer; the
// other way when the first cannot be had, and null when neither can.
std::unique_ptr<WindowPicture> openPicture(SDL_Window* window);

}  // namespace console
