// Where the thread that reads standard input leaves its bytes for the presenter's thread,
// which hands them on as keys (console/stdin_feed.h).
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "console/presenter.h"

namespace console {

class KeyMailbox {
  public:
    explicit KeyMailbox(std::function<void()> wake) : wake_(std::move(wake)) {}

    // The reading thread: waits while the mailbox is full (a stream faster than the game,
    // yes | quorbel, must not fill the memory); false once the mailbox is closed.
    bool waitForRoom();

    // The reading thread: leaves bytes read, and whether the input ended; wakes the presenter
    // when nothing was waiting. Nothing happens once the mailbox is closed.
    void post(std::string_view bytes, bool ended);

    // The presenter: hands every byte left so far to `keys`, then the end of input, once.
    void deliver(KeySink& keys);

    // The presenter, going: the reading thread is woken from waitForRoom and never wakes the
    // presenter again.
    void close();

  private:
    std::mutex mutex_;
    std::condition_variable drained_;
    std::string bytes_;  // read, not yet delivered
    bool ended_ = false;
    bool endDelivered_ = false;
    bool closed_ = false;
    std::function<void()> wake_;
};

// What one read of standard input gave (console/stdin_keys.h), to be posted at once.
struct ReadBytes final : KeySink {
    std::string bytes;
    bool ended = false;
    void key(std::string_view keyText) override { bytes += keyText; }
    void point(int, int) override {}
    void endOfInput() override { ended = true; }
};

}  // namespace console
