// Whether the display SDL is about to connect to answers at all. Xlib, and so SDL's video start,
// waits for ever on an X display that accepts the connection and never replies; libwayland
// waits for ever on a compositor that has stopped.
#pragma once

#include <chrono>
#include <memory>

namespace console {

class DisplayProbe {
  public:
    enum class Kind { X11, Wayland };

    // Starts connecting to the display (the one DISPLAY names, or the Wayland display) on a
    // thread of its own, through libxcb, which Xlib connects with, or libwayland with one
    // round trip, so that the connection is made while other work goes on.
    void start(Kind kind);

    // Whether the display had not answered, by a reply or a refusal, after `limit` since the
    // start. A thread still waiting for it is left to wait.
    bool silent(std::chrono::milliseconds limit);

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::chrono::steady_clock::time_point started_{};
};

}  // namespace console
