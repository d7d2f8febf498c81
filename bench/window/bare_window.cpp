// The yardsticks: a bare SDL2 window of the given size that presents and then waits to be
// closed.
//
//   bare_window WIDTH HEIGHT           a clear in a colour (so that it can be seen) through an
//                                      SDL renderer, presented once
//   bare_window WIDTH HEIGHT texture   a 640×480 streaming texture scaled to the window, as the
//                                      game's picture was when it had a renderer
//   bare_window WIDTH HEIGHT surface   the game's way: the window's framebuffer
//                                      (SDL_GetWindowSurface) filled and put on the screen
//                                      (SDL_UpdateWindowSurface), whole again whenever the
//                                      window is shown, exposed or resized; F11 puts it in and
//                                      out of fullscreen as the game's does, and Right or Left
//                                      fills the area a key changes in the game's fullscreen
//                                      picture on a 3840×2160 screen in the other colour
#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint32_t Blue = 0x0000AA;

int presentOnce(SDL_Window* window, bool texture) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        return 1;
    }
    if (texture) {
        SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                 SDL_TEXTUREACCESS_STREAMING, 640, 480);
        void* pixels = nullptr;
        int pitch = 0;
        if (!picture || SDL_LockTexture(picture, nullptr, &pixels, &pitch) != 0) {
            return 1;
        }
        for (int y = 0; y < 480; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<char*>(pixels) + y * pitch);
            for (int x = 0; x < 640; ++x) {
                row[x] = (x / 8 + y / 16) % 2 ? Blue : 0;
            }
        }
        SDL_UnlockTexture(picture);
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    } else {
        SDL_SetRenderDrawColor(renderer, 0, 0, 170, 255);
        SDL_RenderClear(renderer);
    }
    SDL_RenderPresent(renderer);
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    }
    return 0;
}

// The whole framebuffer in `color`, or only the key's area; false if there is none to fill.
bool fill(SDL_Window* window, std::uint32_t color, bool whole) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);  // new after a resize
    if (!surface) {
        return false;
    }
    Uint32 pixel = SDL_MapRGB(surface->format, color >> 16, (color >> 8) & 0xFF, color & 0xFF);
    SDL_Rect key{640, 120, 84, 44};  // where the game's frame moves from one cell to the next
    SDL_FillRect(surface, whole ? nullptr : &key, pixel);
    return (whole ? SDL_UpdateWindowSurface(window)
                  : SDL_UpdateWindowSurfaceRects(window, &key, 1)) == 0;
}

int presentSurface(SDL_Window* window) {
    // As the game's: the framebuffer made before the window is shown.
    if (!SDL_GetWindowSurface(window)) {
        return 1;
    }
    SDL_ShowWindow(window);
    std::uint32_t color = Blue;
    fill(window, color, true);
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SHOWN ||
                                              event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                              event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
            fill(window, color, true);
        } else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11) {
            bool fullscreen = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
            SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else if (event.type == SDL_KEYDOWN &&
                   (event.key.keysym.sym == SDLK_RIGHT || event.key.keysym.sym == SDLK_LEFT)) {
            color = color == Blue ? 0 : Blue;
            fill(window, color, false);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int width = argc > 2 ? std::atoi(argv[1]) : 640;
    int height = argc > 2 ? std::atoi(argv[2]) : 480;
    const char* mode = argc > 3 ? argv[3] : "";
    bool surface = std::strcmp(mode, "surface") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    // The surface window is made as the game's is.
    Uint32 flags =
        surface ? SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : 0;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, flags);
    if (!window) {
        return 1;
    }
    int status =
        surface ? presentSurface(window) : presentOnce(window, std::strcmp(mode, "texture") == 0);
    SDL_Quit();
    return status;
}
