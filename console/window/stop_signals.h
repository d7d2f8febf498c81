// SIGTERM and SIGINT for the window's whole life, start-up included: SDL's own handler only
// queues a quit event, which nobody reads while SDL is still connecting to the display.
#pragma once

#include <signal.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace console {

class StopSignals {
  public:
    // Takes over SIGTERM and SIGINT where they still act as by default (a parent may have set
    // them to be ignored): blocked in this thread, and in every thread started from it from
    // now on, and read by a thread of its own. Until `opened`, one of them ends the process as
    // if it were not handled. Start it before any other thread.
    StopSignals();
    // Gives them back: blocked no more, and acting as usual.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // From now on a signal calls `stop` (on the reading thread) instead. The process then has
    // `grace` to end; if it has not (its display stopped answering, so that closing the window
    // waits for ever), `lateNote` goes to standard error and the signal ends the process as if
    // it were not handled. A second signal in the meantime ends it at once.
    void opened(std::function<void()> stop, std::chrono::milliseconds grace, std::string lateNote);

    // The signal mask the process had before.
    const sigset_t& maskBefore() const { return previousMask_; }

    // The window is closing: `stop` is called no more, but a signal still gives the process
    // its grace.
    void closing();

  private:
    void readLoop();
    [[noreturn]] void endLate(int signal);

    sigset_t taken_{};
    sigset_t previousMask_{};
    int signalFd_ = -1;
    int quitPipe_[2] = {-1, -1};  // writing to it ends the reading thread
    std::mutex mutex_;
    std::function<void()> stop_;  // empty while starting
    bool opened_ = false;
    std::chrono::milliseconds grace_{0};
    std::string lateNote_;
    std::thread reader_;
};

}  // namespace console
