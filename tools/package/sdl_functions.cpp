// quorbel-sdl-functions: links every SDL function the window loads when it opens, so that
// dpkg-shlibdeps can work out the Debian package's SDL dependency from it: the game loads SDL
// by name at run time and does not link it. Never run, never installed.
#include <SDL2/SDL_syswm.h>

#include "console/window/window_sdl.h"

int main() {
    void* volatile used = nullptr;
#define QUORBEL_USE_SDL(name) used = reinterpret_cast<void*>(&SDL_##name);
    QUORBEL_SDL_FUNCTIONS(QUORBEL_USE_SDL)
#undef QUORBEL_USE_SDL
    used = reinterpret_cast<void*>(&SDL_GetWindowWMInfo);
    return used == nullptr;
}
