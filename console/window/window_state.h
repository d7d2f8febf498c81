// What the desktop window's presenter holds, shared by the code that opens the window, the
// presenter and its event handling.
#pragma once

#include <functional>
#include <memory>

#include "console/presenter.h"
#include "console/stdin_feed.h"
#include "console/window/start_bound.h"
#include "console/window/stop_signals.h"
#include "console/window/window_keys.h"
#include "console/window/window_picture.h"

struct SDL_Window;

namespace console {

struct WindowState {
    SDL_Window* window = nullptr;
    std::unique_ptr<WindowPicture> picture;  // null once the window is closed
    int displayFd = -1;          // the X connection, awaited with poll; -1: SDL_WaitEvent
    int wakePipe[2] = {-1, -1};  // written by the standard-input and the signals' threads
    WindowKeyReader keys;
    std::function<void()> wake;            // wakes the sleep, from another thread
    bool keysOnStdin = false;              // standard input is read from the first frame
    std::unique_ptr<StdinFeed> input;      // null: standard input is left alone
    std::unique_ptr<StartBound> starting;  // until the first frame is shown
    bool personAtWindow = false;           // decides the fatal-error report's prompt
    std::unique_ptr<StopSignals> signals;  // SIGTERM and SIGINT close the window
};

// The presenter of an opened window, which owns it from then on.
std::unique_ptr<Presenter> presentWindow(WindowState state);

}  // namespace console
