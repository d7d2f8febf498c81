// What comes in: keys from the terminal in raw mode (or from standard input when that is a stream
// of keys), told apart from the terminal's answers, a lone Escape from the start of a sequence by
// a short wait.
#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "console/headless/stdin_keys.h"
#include "console/presenter.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/terminal_probe.h"

namespace console::terminal {

class TerminalInput {
  public:
    // Chooses where keys come from and puts the terminal in raw mode; without a terminal that
    // can be made raw, keys come from standard input only.
    void open();

    // Asks the terminal what it can do (the questions go to `outputFd`) and reads its answers
    // until the last one comes or the wait is over; keys typed meanwhile are kept for the game.
    void probe(int outputFd);

    // What the terminal has answered so far, answers that come late included.
    const Capabilities& capabilities() const { return reading_.capabilities; }

    // Hands the keys kept from the probe to `keys`; true when there were some.
    bool handOverEarlyKeys(KeySink& keys);

    // Reads what has come, waiting for it (and for resizes) when `mayWait`; keys go to `keys`.
    void read(KeySink& keys, bool mayWait);

    // Whether a person types the keys at the terminal.
    bool interactive() const { return !reading_.keysFromStdin && reading_.terminalFd >= 0; }

    // Closes the terminal if it was opened here.
    void close();

  private:
    // Notes replies and passes keys on: to `keys`, or kept as early keys when it is null.
    void handle(const std::vector<InputEvent>& events, KeySink* keys);

    struct Reading {
        int terminalFd = -1;         // where keys and replies are read; -1 when there is none
        bool ownTerminalFd = false;  // opened /dev/tty here
        bool keysFromStdin = false;  // standard input is a key stream, the terminal only answers
        StdinKeys stdinKeys{0};
        KeyDecoder decoder;
        std::chrono::steady_clock::time_point escapeDeadline{};
        std::deque<std::string> earlyKeys;  // typed while the probe waited for answers
        Capabilities capabilities;
    };
    Reading reading_;
};

}  // namespace console::terminal
