// Opening the desktop window: SDL loaded and started, the window and its picture, and standard
// input read on a thread of its own when it is a stream of keys.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

#include "console/headless/stdin_keys.h"
#include "console/window/window_display.h"
#include "console/window/window_layout.h"
#include "console/window/window_presenter.h"
#include "console/window/window_sdl.h"
#include "console/window/window_state.h"
#include "console/window/window_video.h"

namespace console {

namespace {

// The window and its picture; false (and the window destroyed) if either fails.
bool openWindow(WindowState& state) {
    SDL_Rect usable{0, 0, 0, 0};
    if (sdl.GetDisplayUsableBounds(0, &usable) != 0) {
        usable = SDL_Rect{0, 0, ScreenWidth, ScreenHeight};
    }
    int scale = openingScale(usable.w, usable.h);
    // Hidden until the renderer exists: making a renderer can re-create the window.
    state.window = sdl.CreateWindow(
        "Quorbel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScreenWidth * scale,
        ScreenHeight * scale, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (state.window) {
        state.picture = openPicture(state.window);
    }
    if (!state.picture) {
        if (state.window) {
            sdl.DestroyWindow(state.window);
            state.window = nullptr;
        }
        return false;
    }
    // Before the window is shown: on X11 SDL also moves and resizes the window to the
    // geometry it last knew, which would undo a move or resize made since.
    sdl.SetWindowMinimumSize(state.window, ScreenWidth / 10, ScreenHeight / 10);
    sdl.ShowWindow(state.window);  // text input is on from SDL's start
    return true;
}

// Reads standard input on a thread that wakes the presenter's sleep: through the pipe where
// the presenter polls the X connection, with an SDL event where it waits in SDL_WaitEvent.
void readStandardInput(WindowState& state) {
    if (::pipe2(state.wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        return;
    }
    int wakeFd = state.wakePipe[1];
    bool pushEvent = state.displayFd < 0;
    std::uint32_t wakeEvent = pushEvent ? sdl.RegisterEvents(1) : 0;
    state.input = std::make_unique<ThreadedStdinFeed>(0, [wakeFd, pushEvent, wakeEvent] {
        char wake = 0;
        [[maybe_unused]] ssize_t written = ::write(wakeFd, &wake, 1);
        if (pushEvent) {
            SDL_Event event{};
            event.type = wakeEvent;
            sdl.PushEvent(&event);
        }
    });
}

}  // namespace

std::unique_ptr<Presenter> makeWindowPresenter() {
    // SDL, and all it links, is loaded only where a display may be found.
    if (!displayMayExist() || !loadSdl()) {
        return nullptr;
    }
    // Sharp pixels whatever the user's settings say; a puzzle left open may let the screen
    // saver start.
    sdl.SetHintWithPriority(SDL_HINT_RENDER_SCALE_QUALITY, "nearest", SDL_HINT_OVERRIDE);
    sdl.SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    sdl.SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (!startVideo()) {
        unloadSdl();
        return nullptr;
    }
    WindowState state;
    if (!openWindow(state)) {
        stopVideo();
        unloadSdl();
        return nullptr;
    }
    state.displayFd = displayConnection(sdl.GetWindowID(state.window));
    if (stdinIsKeyStream()) {
        readStandardInput(state);
    }
    return presentWindow(std::move(state));
}

}  // namespace console
