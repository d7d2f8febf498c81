// Terminal input in time: the key decoder with its wait for the rest of a sequence, and the
// start-up probe's wait for the answers to its queries. Nothing here reads or sleeps: the caller
// hands over what came and tells the time, so every order and timing of pieces can be tried.
#pragma once

#include <chrono>
#include <string_view>
#include <vector>

#include "console/terminal/key_decoder.h"
#include "console/terminal/terminal_probe.h"

namespace console::terminal {

using Clock = std::chrono::steady_clock;

// How long an unfinished sequence (a lone Escape, or an answer in pieces) waits for its next
// byte, and the probe for its answers.
inline constexpr auto EscapeWait = std::chrono::milliseconds(50);
inline constexpr auto ProbeWait = std::chrono::milliseconds(150);

class TimedInput {
  public:
    // The probe's queries went out at `now`.
    void queriesSent(Clock::time_point now);

    // Bytes that came at `now`. The replies they complete are noted in the capabilities,
    // whenever they come; the keys and mouse reports go to `out`.
    void take(std::string_view bytes, Clock::time_point now, std::vector<InputEvent>& out);

    // Time has come to `now`: an unfinished sequence whose wait is over is given up (a lone
    // Escape is the Escape key, anything else is dropped).
    void timePassed(Clock::time_point now, std::vector<InputEvent>& out);

    // Whether the probe still waits at `now`: until the last answer (the device attributes)
    // is in, for ProbeWait, and past it while an answer begun meanwhile is unfinished, so that
    // it is finished as an answer and not read as keys.
    bool probing(Clock::time_point now) const;

    // Whether a sequence is unfinished, and when its wait is over.
    bool pending() const { return decoder_.pending(); }
    Clock::time_point sequenceDeadline() const { return sequenceDeadline_; }

    // While probing at `now`: when the next wait is over, the unfinished sequence's or the
    // probe's own, whichever is first.
    Clock::time_point nextDeadline(Clock::time_point now) const;

    const Capabilities& capabilities() const { return capabilities_; }
    std::size_t heldBytes() const { return decoder_.heldBytes(); }

  private:
    KeyDecoder decoder_;
    Clock::time_point sequenceDeadline_{};
    bool probeSent_ = false;
    Clock::time_point probeDeadline_{};
    Capabilities capabilities_;
};

}  // namespace console::terminal
