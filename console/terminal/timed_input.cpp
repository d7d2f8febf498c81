/*
 * Splits decoded input into replies, noted in the capabilities, and events for the caller, and
 * keeps two deadlines that move only by the times passed in.
 */
#include "console/terminal/timed_input.h"

#include <algorithm>

namespace console::terminal {

void TimedInput::queriesSent(Clock::time_point now) {
    probeSent_ = true;
    probeDeadline_ = now + ProbeWait;
}

void TimedInput::take(std::string_view bytes, Clock::time_point now, std::vector<InputEvent>& out) {
    std::vector<InputEvent> events;
    decoder_.feed(bytes, events);
    // Each call that leaves a sequence unfinished restarts its wait, so an answer in pieces lasts
    // while the gaps stay under 50 ms.
    if (decoder_.pending()) {
        sequenceDeadline_ = now + EscapeWait;
    }
    for (InputEvent& event : events) {
        if (event.kind == InputEvent::Reply) {
            noteReply(event.text, capabilities_);
        } else {
            out.push_back(std::move(event));
        }
    }
}

void TimedInput::timePassed(Clock::time_point now, std::vector<InputEvent>& out) {
    if (decoder_.pending() && now >= sequenceDeadline_) {
        decoder_.expire(out);  // a lone Escape, a key: no reply comes out of it
    }
}

bool TimedInput::probing(Clock::time_point now) const {
    if (!probeSent_ || capabilities_.answered) {
        return false;
    }
    return now < probeDeadline_ || (decoder_.pending() && now < sequenceDeadline_);
}

Clock::time_point TimedInput::nextDeadline(Clock::time_point now) const {
    if (!decoder_.pending()) {
        return probeDeadline_;
    }
    // A passed probe deadline must drop out, or the caller would wake at once: queries at 0 and a
    // piece at 140 ms give 150, then from 150 on 190.
    return now < probeDeadline_ ? std::min(sequenceDeadline_, probeDeadline_) : sequenceDeadline_;
}

}  // namespace console::terminal
