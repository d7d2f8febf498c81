// The picture as a 640×480 streaming texture that the renderer scales, nearest-neighbour.
#pragma once

#include <memory>

#include "console/window/window_picture.h"

struct SDL_Renderer;

namespace console {

// Takes the renderer over; null, with the renderer destroyed, if its texture cannot be made.
std::unique_ptr<WindowPicture> makeTexturePicture(SDL_Renderer* renderer);

}  // namespace console
