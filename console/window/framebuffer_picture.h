// The picture drawn, scaled, straight into the window's framebuffer: what SDL's software
// renderer would make of a texture, without the texture's memory and its general-purpose
// stretch.
#pragma once

#include <memory>

#include "console/window/window_picture.h"

namespace console {

// Null if the window's framebuffer is not one of 32-bit pixels that can be written without
// locking.
std::unique_ptr<WindowPicture> makeFramebufferPicture(SDL_Window* window);

}  // namespace console
