/*
 * Reads a descriptor on a thread of its own into a shared buffer, which deliver empties on its
 * caller's thread. readLoop waits for room in the buffer, then for input or the stop pipe; deliver
 * takes the bytes and signals drained, so that a reader held up by a full buffer goes on. End of
 * input or a read error ends the thread, and deliver reports it once, after the last bytes.
 */
#include "console/window/threaded_stdin_feed.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace console {

namespace {
// A stream faster than the game (yes | quorbel) must not fill the memory.
constexpr std::size_t MaxBuffered = 1 << 16;
}  // namespace

ThreadedStdinFeed::ThreadedStdinFeed(int fd, std::function<void()> wake)
    : fd_(fd), wake_(std::move(wake)) {
    if (::pipe(stopPipe_) != 0) {
        stopPipe_[0] = stopPipe_[1] = -1;
    }
    // Signals for the process (SIGTERM, SIGINT) must wake the main thread's wait, not this one.
    sigset_t blocked, previous;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    // A new thread inherits its creator's mask, so blocking just around the start covers the
    // reader from its first instruction.
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    reader_ = std::thread([this] { readLoop(); });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

ThreadedStdinFeed::~ThreadedStdinFeed() {
    {
        std::lock_guard lock(shared_.mutex);
        shared_.stopping = true;
    }
    shared_.drained.notify_all();
    if (stopPipe_[1] >= 0) {
        char stop = 0;
        [[maybe_unused]] ssize_t written = ::write(stopPipe_[1], &stop, 1);
    }
    reader_.join();
    for (int end : stopPipe_) {
        if (end >= 0) {
            ::close(end);
        }
    }
}

void ThreadedStdinFeed::readLoop() {
    char buffer[4096];
    for (;;) {
        {
            std::unique_lock lock(shared_.mutex);
            // The limit is checked before reading, so one read may pass it: 65535 bytes held still
            // let 4096 more in.
            shared_.drained.wait(
                lock, [this] { return shared_.stopping || shared_.bytes.size() < MaxBuffered; });
            if (shared_.stopping) {
                return;
            }
        }
        pollfd watch[2] = {{fd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        int ready = ::poll(watch, stopPipe_[0] >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready > 0 && (watch[1].revents & POLLIN) != 0) {
            return;
        }
        ssize_t count = ready < 0 ? -1 : ::read(fd_, buffer, sizeof buffer);
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        bool wasIdle = false;
        {
            std::lock_guard lock(shared_.mutex);
            wasIdle = shared_.bytes.empty();
            if (count > 0) {
                shared_.bytes.append(buffer, static_cast<std::size_t>(count));
            } else {
                shared_.ended = true;
            }
        }
        // Bytes still waiting mean an earlier wake has not been answered yet; the deliver it leads
        // to takes the new bytes, or the end, along with them.
        if (wasIdle) {
            wake_();
        }
        if (count <= 0) {
            return;
        }
    }
}

void ThreadedStdinFeed::deliver(KeySink& keys) {
    std::string bytes;
    bool endNow = false;
    {
        std::lock_guard lock(shared_.mutex);
        // Swapped out so that the keys are handled without the lock, while the reader goes on
        // filling the emptied buffer.
        bytes.swap(shared_.bytes);
        if (shared_.ended && !shared_.endDelivered) {
            shared_.endDelivered = endNow = true;
        }
    }
    shared_.drained.notify_all();
    for (char byte : bytes) {
        keys.key(std::string_view(&byte, 1));
    }
    if (endNow) {
        keys.endOfInput();
    }
}

}  // namespace console
