// Standard input's reading thread on Windows. A ReadFile that waits cannot be called off
// everywhere (not on every Windows, nor under Wine), so the thread is left to end with the
// process; it holds the mailbox, which the feed closes as it goes.
#include <thread>

#include "console/private/key_mailbox.h"
#include "console/stdin_feed.h"
#include "console/stdin_keys.h"

namespace console {

struct StdinFeed::Reader {};

namespace {

void readLoop(std::shared_ptr<KeyMailbox> mailbox, int fd) {
    StdinKeys input(fd);
    while (mailbox->waitForRoom()) {
        ReadBytes read;
        input.read(read, -1);
        mailbox->post(read.bytes, read.ended);
        if (input.ended()) {
            return;
        }
    }
}

}  // namespace

StdinFeed::StdinFeed(std::function<void()> wake, int fd)
    : mailbox_(std::make_shared<KeyMailbox>(std::move(wake))) {
    std::thread(readLoop, mailbox_, fd).detach();
}

StdinFeed::~StdinFeed() {
    mailbox_->close();
}

void StdinFeed::deliver(KeySink& keys) {
    mailbox_->deliver(keys);
}

}  // namespace console
