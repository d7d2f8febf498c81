// The screen's picture in the window, by one of two ways: a texture that a renderer scales, or
// the window's framebuffer drawn into directly.
#pragma once

#include <memory>

#include "console/frame.h"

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
};

// The picture for this window: a texture through the renderer SDL picks, except where that
// would be SDL's software renderer, when it is the window's framebuffer. Null if neither can
// be had.
std::unique_ptr<WindowPicture> openPicture(SDL_Window* window);

}  // namespace console
