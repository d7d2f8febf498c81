// A bound on the window's start, from SDL's video start to the window's first frame. SDL opens
// connections of its own to the display after the answer check (two on X11), and a display that
// stops answering then would keep any of them waiting for ever, deep inside Xlib or libwayland,
// where nothing can get the waiting thread out. Past the bound the program starts again in
// place (same process, arguments and descriptors; nothing has been read or shown by then),
// told to go on without a window, as it does after a display that never answered. What the
// start again needs is ready from the bound's start: it reads nothing then and opens no file.
#pragma once

#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace console {

class StartBound {
  public:
    // Starts the clock: unless this is destroyed within `limit`, the program starts again, with
    // `signalMask` as its signal mask; should it not start, `failed` goes to standard error and
    // the process ends with status 1.
    StartBound(std::chrono::milliseconds limit, std::string failed, const sigset_t& signalMask);
    // Stops the clock.
    ~StartBound();
    StartBound(const StartBound&) = delete;
    StartBound& operator=(const StartBound&) = delete;

    // Whether this is the program started again past a bound: then the window is not tried.
    // True once per start.
    static bool gaveUp();

  private:
    [[noreturn]] void startAgain();

    std::string failed_;
    sigset_t signalMask_{};
    int stderr_ = -1;               // standard error as it was at the start
    std::vector<char*> arguments_;  // the program's, null-terminated
    std::string mark_;              // the variable that tells the program started again
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool done_ = false;
    std::thread watch_;
};

}  // namespace console
