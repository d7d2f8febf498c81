#include "console/stdin_feed.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "console/private/key_mailbox.h"
#include "console/stdin_keys.h"

namespace console {

// A thread that waits for input or for the pipe that stops it, and is joined.
struct StdinFeed::Reader {
    int stopPipe[2] = {-1, -1};  // writing to it ends the thread's wait
    std::thread thread;
};

namespace {

void readLoop(KeyMailbox& mailbox, int fd, int stopFd) {
    StdinKeys input(fd);
    while (mailbox.waitForRoom()) {
        pollfd watch[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        int ready = ::poll(watch, stopFd >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready > 0 && (watch[1].revents & POLLIN) != 0) {
            return;
        }
        ReadBytes read;
        input.read(read, 0);  // an error that poll met, the read meets too: the end
        mailbox.post(read.bytes, read.ended);
        if (input.ended()) {
            return;
        }
    }
}

}  // namespace

StdinFeed::StdinFeed(std::function<void()> wake, int fd)
    : mailbox_(std::make_shared<KeyMailbox>(std::move(wake))), reader_(std::make_unique<Reader>()) {
    if (::pipe(reader_->stopPipe) != 0) {
        reader_->stopPipe[0] = reader_->stopPipe[1] = -1;
    }
    // Signals for the process (SIGTERM, SIGINT) must wake the presenter's wait, not this one.
    sigset_t blocked, previous;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    reader_->thread = std::thread(readLoop, std::ref(*mailbox_), fd, reader_->stopPipe[0]);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

StdinFeed::~StdinFeed() {
    mailbox_->close();
    if (reader_->stopPipe[1] >= 0) {
        char stop = 0;
        [[maybe_unused]] ssize_t written = ::write(reader_->stopPipe[1], &stop, 1);
    }
    reader_->thread.join();
    for (int end : reader_->stopPipe) {
        if (end >= 0) {
            ::close(end);
        }
    }
}

void StdinFeed::deliver(KeySink& keys) {
    mailbox_->deliver(keys);
}

}  // namespace console
