// A bound on the window's start, from SDL's video start to the window's first frame. SDL opens
// connections of its own to the display after the answer check (two on X11), and a display that
// stops answering then would keep any of them waiting for ever, deep inside Xlib or libwayland,
// where nothing can get the waiting thread out. Past the bound the program starts again in
// place (same process, arguments and descriptors; nothing has been read or shown by then),
// told to go on without a window, as it does after a display that never answered.
#pragma once

#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace console {

class StartBound {
  public:
    // Starts the clock: unless this is destroyed within `limit`, `note` goes to standard error
    // and the program starts again, with `signalMask` as its signal mask.
    StartBound(std::chrono::milliseconds limit, std::string note, const sigset_t& signalMask);
    // Stops the clock.
    ~StartBound();
    StartBound(const StartBound&) = delete;
    StartBound& operator=(const StartBound&) = delete;

    // Whether this is the program started again past a bound: then the window is not tried.
    // True once per start.
    static bool gaveUp();

  private:
    [[noreturn]] void startAgain();

    std::string note_;
    sigset_t signalMask_{};
    int stderr_ = -1;  // standard error as it was at the start
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool done_ = false;
    std::thread watch_;
};

}  // namespace console
