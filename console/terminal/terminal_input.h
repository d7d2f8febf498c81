// What comes in: keys and clicks from the terminal in raw mode (or keys from standard input when
// that is a stream of keys), told apart from the terminal's answers, a lone Escape from the start
// of a sequence by a short wait; and what a person at the terminal asks of the presenter itself.
#pragma once

#include <string>
#include <vector>

#include "console/presenter.h"
#include "console/stdin_keys.h"
#include "console/terminal/frame_cells.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/terminal_probe.h"
#include "console/terminal/timed_input.h"

namespace console::terminal {

// What typed input asks of the presenter besides keys for the game.
class TerminalRequests {
  public:
    virtual ~TerminalRequests() = default;
    virtual void suspend() = 0;  // Ctrl+Z
    virtual void quit() = 0;     // Ctrl+C twice
    // A Ctrl+C came and a second one would quit (`armed`), or something else came after it.
    virtual void quitArmed(bool armed) = 0;
    // The screen pixel a mouse report at (column, row) points at.
    virtual ScreenPoint pointAt(int column, int row) const = 0;
};

class TerminalInput {
  public:
    // Chooses where keys come from and puts the terminal in raw mode: `terminalFd` when the game
    // is shown on the controlling terminal opened for it, else the terminal standard input is,
    // else the controlling terminal. Keys come from standard
    // input instead when that is a stream of keys; the terminal then only answers, and what is
    // typed at it is dropped but for Ctrl+C twice and Ctrl+Z. `keepOutput` leaves the
    // terminal's processing of output on (enterRawMode).
    void open(int terminalFd, bool keepOutput = false);

    // Whether keys (and clicks) come from the terminal.
    bool keysFromTerminal() const { return !reading_.keysFromStdin && reading_.terminalFd >= 0; }

    // Asks the terminal what it can do (the questions go to `outputFd`; see probeQueries for
    // `colors` and `graphicsQuery`) and reads its answers until the last one comes or the wait
    // is over (an answer begun by then is finished); what is typed meanwhile is kept.
    void probe(int outputFd, bool colors, bool graphicsQuery);

    // What the terminal has answered so far, answers that come late included.
    const Capabilities& capabilities() const { return reading_.timed.capabilities(); }

    // Hands what was typed during the probe on; true when there were keys.
    bool handOverEarlyKeys(KeySink& keys, TerminalRequests& requests);

    // Reads what has come, waiting for it (and for signals) when `mayWait`; keys and points go
    // to `keys`.
    void read(KeySink& keys, bool mayWait, TerminalRequests& requests);

    // Closes the terminal if it was opened here.
    void close();

  private:
    // Passes typed input on.
    void handle(const std::vector<InputEvent>& events, KeySink& keys, TerminalRequests& requests);
    void setAfterCtrlC(bool after, TerminalRequests& requests);

    struct Reading {
        int terminalFd = -1;         // where keys and replies are read; -1 when there is none
        bool ownTerminalFd = false;  // opened /dev/tty here
        bool keysFromStdin = false;  // standard input is a key stream, the terminal only answers
        StdinKeys stdinKeys{0};
        TimedInput timed;               // the decoder, its waits, and what the replies told
        std::vector<InputEvent> early;  // typed while the probe waited for answers
        bool afterCtrlC = false;        // the last key typed was Ctrl+C
    };
    Reading reading_;
};

}  // namespace console::terminal
