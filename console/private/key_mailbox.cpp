/*
 * The reading thread appends bytes under the mutex; the presenter's thread swaps them out whole
 * and hands them on one by one with the lock released.
 */
#include "console/private/key_mailbox.h"

namespace console {

namespace {
// Tested only in waitForRoom: post appends unchecked, so the buffer can pass this.
constexpr std::size_t MaxBuffered = 1 << 16;
}  // namespace

bool KeyMailbox::waitForRoom() {
    std::unique_lock lock(mutex_);
    drained_.wait(lock, [this] { return closed_ || bytes_.size() < MaxBuffered; });
    return !closed_;
}

void KeyMailbox::post(std::string_view bytes, bool ended) {
    std::lock_guard lock(mutex_);
    if (closed_ || (bytes.empty() && !ended)) {
        return;
    }
    bool wasIdle = bytes_.empty() && !ended_;
    bytes_ += bytes;
    ended_ = ended_ || ended;
    if (wasIdle) {
        // Runs with mutex_ held, so wake_ must not call back into the mailbox; once close returns,
        // it no longer runs.
        wake_();
    }
}

void KeyMailbox::deliver(KeySink& keys) {
    std::string bytes;
    bool endNow = false;
    {
        std::lock_guard lock(mutex_);
        bytes.swap(bytes_);
        if (ended_ && !endDelivered_) {
            endDelivered_ = endNow = true;
        }
    }
    drained_.notify_all();
    for (char byte : bytes) {
        keys.key(std::string_view(&byte, 1));
    }
    if (endNow) {
        keys.endOfInput();
    }
}

void KeyMailbox::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    drained_.notify_all();
}

}  // namespace console
