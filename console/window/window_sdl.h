// SDL2, loaded only when a window is about to be opened: a run that ends up in the terminal or
// headless never maps SDL and the many libraries it pulls in. SDL's headers still give the
// types and constants; its functions are called through `sdl`.
#pragma once

#include <SDL2/SDL.h>

struct SDL_SysWMinfo;  // SDL_syswm.h brings Xlib's macros along; only window_video.cpp needs it

namespace console {

// Every SDL function the window uses, each with SDL's own prototype.
// clang-format off
#define QUORBEL_SDL_FUNCTIONS(X) \
    X(CreateRGBSurfaceWithFormatFrom) \
    X(CreateWindow) \
    X(DestroyWindow) \
    X(FillRect) \
    X(FreeSurface) \
    X(GetCurrentVideoDriver) \
    X(GetDisplayUsableBounds) \
    X(GetHint) \
    X(GetWindowFlags) \
    X(GetWindowFromID) \
    X(GetWindowID) \
    X(GetWindowSize) \
    X(GetWindowSurface) \
    X(HasEvents) \
    X(InitSubSystem) \
    X(MapRGB) \
    X(PollEvent) \
    X(PumpEvents) \
    X(PushEvent) \
    X(Quit) \
    X(QuitSubSystem) \
    X(RegisterEvents) \
    X(SetHint) \
    X(SetWindowFullscreen) \
    X(SetWindowIcon) \
    X(SetWindowMinimumSize) \
    X(SetWindowPosition) \
    X(SetWindowSize) \
    X(ShowWindow) \
    X(UpdateWindowSurface) \
    X(UpdateWindowSurfaceRects) \
    X(WaitEvent)
// clang-format on

struct SdlLibrary {
#define QUORBEL_SDL_POINTER(name) decltype(&SDL_##name) name = nullptr;
    QUORBEL_SDL_FUNCTIONS(QUORBEL_SDL_POINTER)
#undef QUORBEL_SDL_POINTER
    // Checked against SDL_syswm.h's prototype in window_sdl.cpp.
    SDL_bool(SDLCALL* GetWindowWMInfo)(SDL_Window*, SDL_SysWMinfo*) = nullptr;
    void* handle = nullptr;  // from dlopen; null while SDL is not loaded
};

// SDL's functions while it is loaded.
extern SdlLibrary sdl;

// Loads SDL (once) and finds every function; false, with nothing left loaded, when the library
// or any function is missing.
bool loadSdl();

// Unloads SDL after SDL_Quit, when no window came of it, so that the terminal or headless run
// that follows does not keep its libraries mapped.
void unloadSdl();

}  // namespace console
