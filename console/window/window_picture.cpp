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
// That is also the way unless a renderer is asked for by name: an OpenGL renderer holds far
// more memory and, drawing the whole window for every key, is slower to show one (figures in
// docs/window.md).
std::unique_ptr<WindowPicture> openPicture(SDL_Window* window) {
    const char* asked = sdl.GetHint(SDL_HINT_RENDER_DRIVER);
    bool framebufferFirst = !asked || !*asked || isSoftware(asked);
    if (!framebufferFirst) {
        SDL_Renderer* renderer = sdl.CreateRenderer(window, -1, 0);
        if (!renderer) {
            return nullptr;
        }
        SDL_RendererInfo info{};
        if (sdl.GetRendererInfo(renderer, &info) != 0 ||
            (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
            return makeTexturePicture(renderer);
        }
        sdl.DestroyRenderer(renderer);  // SDL fell back to its software one
    }
    if (auto framebuffer = makeFramebufferPicture(window)) {
        return framebuffer;
    }
    // No framebuffer to draw into (a video driver may offer none): the texture after all.
    SDL_Renderer* renderer = sdl.CreateRenderer(window, -1, 0);
    return renderer ? makeTexturePicture(renderer) : nullptr;
}

}  // namespace console
