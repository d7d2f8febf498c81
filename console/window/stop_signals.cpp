/*
 * Blocks SIGTERM and SIGINT where they act by default and reads them from a signalfd on a thread
 * of its own. readLoop waits for a signal, for the quit pipe and, once a stop was asked for, for a
 * deadline. Before opened, a signal ends the process by itself; afterwards the first calls stop_
 * and starts the grace time, and a second one or the deadline ends the process. The mutex guards
 * what opened and closing change while the loop runs.
 */
#include "console/window/stop_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace console {

namespace {

bool actsByDefault(int signal) {
    struct sigaction current {};
    // With SA_SIGINFO set the handler is in sa_sigaction, so sa_handler is compared only without
    // it.
    return ::sigaction(signal, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
           current.sa_handler == SIG_DFL;
}

// Ends the process by `signal`, as it would have ended had the signal not been taken over.
[[noreturn]] void endBy(int signal) {
    ::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);  // not reached
}

}  // namespace

StopSignals::StopSignals() {
    sigemptyset(&taken_);
    for (int signal : {SIGTERM, SIGINT}) {
        if (actsByDefault(signal)) {
            sigaddset(&taken_, signal);
        }
    }
    ::pthread_sigmask(SIG_BLOCK, &taken_, &previousMask_);
    // The signals are blocked before this, as an unblocked one would still take its default action
    // instead of staying pending to be read.
    signalFd_ = ::signalfd(-1, &taken_, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signalFd_ < 0 || ::pipe2(quitPipe_, O_CLOEXEC) != 0) {
        // Without a way to read them, the signals act as usual.
        ::pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
        sigemptyset(&taken_);
        return;
    }
    reader_ = std::thread([this] { readLoop(); });
}

StopSignals::~StopSignals() {
    if (reader_.joinable()) {
        char quit = 0;
        [[maybe_unused]] ssize_t written = ::write(quitPipe_[1], &quit, 1);
        reader_.join();
    }
    for (int fd : {signalFd_, quitPipe_[0], quitPipe_[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // One that came since the reading thread ended now acts as usual.
    ::pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

void StopSignals::opened(std::function<void()> stop, std::chrono::milliseconds grace,
                         std::string lateNote) {
    std::lock_guard lock(mutex_);
    stop_ = std::move(stop);
    opened_ = true;
    grace_ = grace;
    lateNote_ = std::move(lateNote);
}

void StopSignals::closing() {
    std::lock_guard lock(mutex_);
    stop_ = nullptr;
}

void StopSignals::endLate(int signal) {
    [[maybe_unused]] ssize_t written = ::write(2, lateNote_.data(), lateNote_.size());
    endBy(signal);
}

void StopSignals::readLoop() {
    using Clock = std::chrono::steady_clock;
    int asked = 0;  // the signal that asked the window to close, once one has
    Clock::time_point late{};
    for (;;) {
        int timeout = -1;
        if (asked != 0) {
            // Rounded up, so that 0.4 ms left waits 1 ms instead of ending early; a deadline
            // already past gives 0, since a negative timeout would wait for ever.
            auto left = std::chrono::ceil<std::chrono::milliseconds>(late - Clock::now());
            timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        pollfd watch[2] = {{signalFd_, POLLIN, 0}, {quitPipe_[0], POLLIN, 0}};
        int ready = ::poll(watch, 2, timeout);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (watch[1].revents != 0) {
            return;
        }
        if (ready == 0) {
            std::lock_guard lock(mutex_);
            endLate(asked);
        }
        signalfd_siginfo info{};
        if (::read(signalFd_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) {
            continue;
        }
        auto signal = static_cast<int>(info.ssi_signo);
        std::lock_guard lock(mutex_);
        if (!opened_ || asked != 0) {
            endBy(signal);
        }
        asked = signal;
        late = Clock::now() + grace_;
        // Called with the mutex held: closing waits for a running stop_ to return, and stop_
        // itself must not call opened or closing.
        if (stop_) {
            stop_();
        }
    }
}

}  // namespace console
