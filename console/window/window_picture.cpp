#include "console/window/window_picture.h"

#include <strings.h>

#include "console/window/framebuffer_picture.h"
#include "console/window/texture_picture.h"
#include "console/window/window_sdl.h"

namespace console {

namespace {

bool isSoftware(const char* renderDriver) {
    return renderDriver && ::strcasecmp(renderDriver, "software") == 0;
}

}  // namespace

// SDL's software renderer would scale the texture into the window's framebuffer with a
// general-purpose stretch and keep the texture besides, so the picture is drawn into the
// framebuffer directly there instead: the same pixels for a fraction of the time and memory.
std::unique_ptr<WindowPicture> openPicture(SDL_Window* window) {
    // Asked for by name (as the tests do), the software renderer need not be made to be known.
    bool software = isSoftware(sdl.GetHint(SDL_HINT_RENDER_DRIVER));
    if (!software) {
        SDL_Renderer* renderer = sdl.CreateRenderer(window, -1, 0);
        if (!renderer) {
            return nullptr;
        }
        SDL_RendererInfo info{};
        software =
            sdl.GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        if (!software) {
            return makeTexturePicture(renderer);
        }
        sdl.DestroyRenderer(renderer);
    }
    if (auto framebuffer = makeFramebufferPicture(window)) {
        return framebuffer;
    }
    SDL_Renderer* renderer = sdl.CreateRenderer(window, -1, 0);  // the texture after all
    return renderer ? makeTexturePicture(renderer) : nullptr;
}

}  // namespace console
