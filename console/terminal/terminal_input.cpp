/*
 * Reads the terminal, tells its answers from typed input through a timed decoder, and passes keys,
 * clicks and requests on. open() comes first, since it picks the descriptor that probe() and
 * read() poll. What is typed during probe() waits in a queue, and handOverEarlyKeys() must empty
 * it before the next read() to keep keys in the order typed. Both routes end in handle(), which
 * shares one Ctrl+C state across calls, so the two presses may arrive in separate reads.
 */
#include "console/terminal/terminal_input.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "console/terminal/tty_mode.h"

namespace console::terminal {

namespace {

constexpr std::string_view CtrlC = "\x03";
constexpr std::string_view CtrlZ = "\x1a";

// Milliseconds from now until `then`, rounded up so that a wait ends past it; 0 once passed.
int millisecondsUntil(Clock::time_point then) {
    // With 0.4 ms left this gives 1, where rounding down would give 0 and make the caller's loop
    // spin until the deadline. The lower clamp matters too: poll takes a negative timeout as
    // waiting without end.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(then - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 1000000));
}

}  // namespace

void TerminalInput::open(int terminalFd, bool keepOutput) {
    reading_.keysFromStdin = stdinIsKeyStream();
    if (terminalFd != 1 && terminalFd >= 0) {
        reading_.terminalFd = terminalFd;  // the terminal the game is shown on, opened for it
    } else if (!reading_.keysFromStdin && isTerminal(0)) {
        reading_.terminalFd = 0;
    } else {
        reading_.terminalFd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        // Set only when the open succeeded, so close() leaves a descriptor passed in, or standard
        // input, open for its other users.
        reading_.ownTerminalFd = reading_.terminalFd >= 0;
    }
    if (reading_.terminalFd >= 0 && !enterRawMode(reading_.terminalFd, keepOutput)) {
        close();
        reading_.terminalFd = -1;
    }
}

void TerminalInput::close() {
    if (reading_.ownTerminalFd) {
        ::close(reading_.terminalFd);
        reading_.ownTerminalFd = false;
    }
    reading_.terminalFd = -1;
}

// The queries end with the device attributes request, so its answer is the last.
void TerminalInput::probe(int outputFd, bool colors, bool graphicsQuery) {
    if (reading_.terminalFd < 0) {
        return;
    }
    writeAll(outputFd, probeQueries(colors, graphicsQuery));
    TimedInput& timed = reading_.timed;
    timed.queriesSent(Clock::now());
    while (timed.probing(Clock::now())) {
        pollfd watch{reading_.terminalFd, POLLIN, 0};
        int ready = ::poll(&watch, 1, millisecondsUntil(timed.nextDeadline(Clock::now())));
        if (ready < 0) {
            // The loop condition reads the clock again, so repeated signals cannot stretch the
            // wait.
            continue;  // a signal
        }
        std::vector<InputEvent> events;
        if (ready > 0) {
            char buffer[512];
            ssize_t count = ::read(reading_.terminalFd, buffer, sizeof buffer);
            if (count <= 0) {
                break;
            }
            timed.take(std::string_view(buffer, static_cast<std::size_t>(count)), Clock::now(),
                       events);
        }
        // Runs after a timeout as well as after a read, so that a sequence left unfinished is
        // settled once its wait is over.
        timed.timePassed(Clock::now(), events);
        for (InputEvent& event : events) {
            reading_.early.push_back(std::move(event));
        }
    }
}

bool TerminalInput::handOverEarlyKeys(KeySink& keys, TerminalRequests& requests) {
    if (reading_.early.empty()) {
        return false;
    }
    std::vector<InputEvent> early;
    // Emptied before the events are handled, so each is handed on once.
    early.swap(reading_.early);
    handle(early, keys, requests);
    return true;
}

void TerminalInput::handle(const std::vector<InputEvent>& events, KeySink& keys,
                           TerminalRequests& requests) {
    for (const InputEvent& event : events) {
        bool ctrlC = event.kind == InputEvent::Key && event.text == CtrlC;
        if (ctrlC && reading_.afterCtrlC) {
            setAfterCtrlC(false, requests);
            requests.quit();
            // Whatever followed the second Ctrl+C in this batch is dropped.
            return;
        }
        if (event.kind == InputEvent::Key && event.text == CtrlZ) {
            setAfterCtrlC(false, requests);
            requests.suspend();
            continue;
        }
        if (event.kind == InputEvent::Mouse) {
            // A press of the left button, without Shift, Alt, Ctrl or motion, is a click.
            const MouseReport& mouse = event.mouse;
            if (mouse.press && mouse.button == 0 && !reading_.keysFromStdin) {
                ScreenPoint point = requests.pointAt(mouse.column, mouse.row);
                // A click outside the picture is ignored and leaves a pending Ctrl+C armed.
                if (!point.none()) {
                    setAfterCtrlC(false, requests);
                    keys.point(point.x, point.y);
                }
            }
            continue;
        }
        // The first Ctrl+C arms quitting and still goes on to the game as a key; any other key
        // disarms it.
        setAfterCtrlC(ctrlC, requests);
        if (!reading_.keysFromStdin) {  // else keys come from standard input, not from here
            keys.key(event.text);
        }
    }
}

void TerminalInput::setAfterCtrlC(bool after, TerminalRequests& requests) {
    // Reports changes only, so ordinary typing does not call quitArmed for each key.
    if (after != reading_.afterCtrlC) {
        reading_.afterCtrlC = after;
        requests.quitArmed(after);
    }
}

void TerminalInput::read(KeySink& keys, bool mayWait, TerminalRequests& requests) {
    // poll skips entries whose descriptor is -1, so unused places need no special case.
    pollfd watch[4] = {{-1, POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLIN, 0}};
    watch[0].fd = reading_.terminalFd;
    watch[1].fd = signalFd();
    watch[3].fd = stopFd();  // readable while a stop waits; the next pump acts on it
    if (reading_.keysFromStdin || reading_.terminalFd < 0) {
        watch[2].fd = reading_.stdinKeys.ended() ? -1 : 0;
    }
    TimedInput& timed = reading_.timed;
    int timeout = mayWait ? -1 : 0;
    if (timed.pending()) {
        // An unfinished sequence limits the wait, otherwise a lone Escape would be held until the
        // next key.
        timeout = mayWait ? millisecondsUntil(timed.sequenceDeadline()) : 0;
    }
    if (watch[0].fd < 0 && watch[2].fd < 0 && timeout < 0) {
        timeout = 1000;  // nothing to read at all: wake now and then for signals only
    }
    int ready = ::poll(watch, 4, timeout);
    // Any event counts, hang-up included, so that read() can find the end of input.
    if (ready > 0 && watch[0].revents) {
        char buffer[4096];
        ssize_t count = ::read(reading_.terminalFd, buffer, sizeof buffer);
        if (count > 0) {
            std::vector<InputEvent> events;
            timed.take(std::string_view(buffer, static_cast<std::size_t>(count)), Clock::now(),
                       events);
            handle(events, keys, requests);
        } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
            keys.endOfInput();  // the terminal is gone
            return;
        }
    }
    if (ready > 0 && watch[2].revents) {
        reading_.stdinKeys.read(keys, 0);
    }
    std::vector<InputEvent> expired;
    // Reached after a timeout or signal too; bytes just read were taken first, so a sequence they
    // complete is not cut short.
    timed.timePassed(Clock::now(), expired);
    handle(expired, keys, requests);
}

}  // namespace console::terminal
