// What the two terminal presenters, the screen in cells and the screen in lines, do alike with
// the terminal they run on: raw mode with the handlers that put it back, the keys read from it,
// a stop from Ctrl+Z or from outside and the continue after it, Ctrl+C twice, and the terminal
// put back once at the end.
#pragma once

#include "console/presenter.h"
#include "console/terminal/terminal_input.h"
#include "console/terminal/tty_mode.h"

namespace console::terminal {

class TerminalSession : public Presenter, protected TerminalRequests {
  public:
    ~TerminalSession() override { restore(); }

    void restore() final;

    // The prompt of a fatal-error report waits for a person at the keyboard and the screen.
    bool interactive() const final { return interactive_ && input_.keysFromTerminal(); }

  protected:
    // Installs the handlers first, so that from raw mode on a signal puts the terminal back,
    // then opens the keys on `fd` (closed at the end when `ownFd`; `keepOutput`:
    // TerminalInput::open).
    TerminalSession(int fd, bool ownFd, bool keepOutput);

    // A stop asked from outside stops this process alone, and a continue that someone else
    // made is followed; called first in each pump. The news, for what else it tells.
    SignalNews followSignals();

    // The terminal entered again after a stop: raw mode is back (from the settings the shell
    // has left when the stop was this program's own); the rest is the presenter's.
    virtual void resumed() = 0;

    // Ctrl+Z stops the whole job, as the terminal itself would.
    void suspend() final { suspendAndResume(true); }
    void quit() final;

    TerminalInput input_;

  private:
    void suspendAndResume(bool group);
    void enterAgain(bool ownStop);

    int fd_ = -1;
    bool ownFd_ = false;
    bool interactive_ = false;
    bool restored_ = false;
};

}  // namespace console::terminal
