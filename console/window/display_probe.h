// Whether the X display that DISPLAY names answers at all. Xlib, and so SDL's video start,
// waits for ever on a display that accepts the connection and never replies.
#pragma once

#include <chrono>
#include <memory>

namespace console {

class DisplayProbe {
  public:
    // Starts connecting to the display on a thread of its own (through libxcb, which Xlib
    // connects with), so that the connection is made while other work goes on.
    void start();

    // Whether the display had not answered, by a reply or a refusal, after `limit` since the
    // start. A thread still waiting for it is left to wait.
    bool silent(std::chrono::milliseconds limit);

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::chrono::steady_clock::time_point started_{};
};

}  // namespace console
