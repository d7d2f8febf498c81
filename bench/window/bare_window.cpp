// The yardstick for start-up: a bare SDL2 window of the given size that presents one frame and
// then waits to be closed. The frame is a clear in a colour (so that it can be seen), or with
// "texture" a 640×480 streaming texture scaled to the window, as the game's picture is.
#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    int width = argc > 2 ? std::atoi(argv[1]) : 640;
    int height = argc > 2 ? std::atoi(argv[2]) : 480;
    bool texture = argc > 3 && std::strcmp(argv[3], "texture") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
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
                row[x] = (x / 8 + y / 16) % 2 ? 0x0000AA : 0;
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
    SDL_Quit();
    return 0;
}
