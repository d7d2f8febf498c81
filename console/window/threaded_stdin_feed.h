// Standard input read as keys on a thread of its own, so that a presenter can sleep in its own
// event wait and still be woken by input.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "console/presenter.h"

namespace console {

class ThreadedStdinFeed {
  public:
    // Starts reading `fd`; `wake` is called (from the reading thread) when bytes or the end of
    // input have arrived and nothing was waiting to be delivered.
    ThreadedStdinFeed(int fd, std::function<void()> wake);
    ~ThreadedStdinFeed();
    ThreadedStdinFeed(const ThreadedStdinFeed&) = delete;
    ThreadedStdinFeed& operator=(const ThreadedStdinFeed&) = delete;

    // Hands every byte read so far to `keys` as one-byte keys, then the end of input, once.
    void deliver(KeySink& keys);

  private:
    void readLoop();

    struct Shared {
        std::mutex mutex;
        std::condition_variable drained;
        std::string bytes;  // read, not yet delivered
        bool ended = false;
        bool endDelivered = false;
        bool stopping = false;
    };

    int fd_ = 0;
    int stopPipe_[2] = {-1, -1};  // writing to it ends the reading thread's wait
    std::function<void()> wake_;
    Shared shared_;
    std::thread reader_;
};

}  // namespace console
