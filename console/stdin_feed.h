// Standard input read as keys on a thread of its own, for a presenter that sleeps in a wait of
// its own (a window's event wait): it is told through `wake` that keys or the end have come.
#pragma once

#include <functional>
#include <memory>

#include "console/presenter.h"

namespace console {

class KeyMailbox;

class StdinFeed {
  public:
    // Starts reading `fd` (a pipe, a file or a socket). `wake` is called on the reading thread
    // when bytes or the end arrive and nothing was waiting to be delivered; it is called with
    // the feed's lock held, so never once the feed is gone, and must not wait.
    explicit StdinFeed(std::function<void()> wake, int fd = 0);
    ~StdinFeed();
    StdinFeed(const StdinFeed&) = delete;
    StdinFeed& operator=(const StdinFeed&) = delete;

    // Hands every byte read so far to `keys` as one-byte keys, then the end of input, once.
    void deliver(KeySink& keys);

    struct Reader;  // the reading thread, the system's own

  private:
    std::shared_ptr<KeyMailbox> mailbox_;
    std::unique_ptr<Reader> reader_;
};

}  // namespace console
