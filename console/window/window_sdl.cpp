/*
 * Fills a table of function pointers from the SDL shared library at run time; `sdl` is replaced as
 * a whole, and its non-null handle marks it as loaded.
 */
#include "console/window/window_sdl.h"

#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

#include <type_traits>

namespace console {

static_assert(
    std::is_same_v<decltype(SdlLibrary::GetWindowWMInfo), decltype(&SDL_GetWindowWMInfo)>);

SdlLibrary sdl;

namespace {

template <typename Function>
bool resolve(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

}  // namespace

bool loadSdl() {
    if (sdl.handle) {
        return true;
    }
    void* handle = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        return false;
    }
    // Filled apart from `sdl`, so a missing function leaves the shared table without pointers into
    // the library closed below.
    SdlLibrary loaded;
    bool found = true;
#define QUORBEL_SDL_RESOLVE(name) found = resolve(handle, "SDL_" #name, loaded.name) && found;
    QUORBEL_SDL_FUNCTIONS(QUORBEL_SDL_RESOLVE)
    QUORBEL_SDL_RESOLVE(GetWindowWMInfo)
#undef QUORBEL_SDL_RESOLVE
    if (!found) {
        ::dlclose(handle);
        return false;
    }
    loaded.handle = handle;
    sdl = loaded;
    return true;
}

void unloadSdl() {
    if (sdl.handle) {
        ::dlclose(sdl.handle);
    }
    // Drops the pointers along with the handle, so a later loadSdl opens the library again.
    sdl = SdlLibrary{};
}

}  // namespace console
