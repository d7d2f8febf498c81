// The terminal presenter: the screen drawn in terminal cells (or as an image where the terminal
// shows images), keys and clicks read from the terminal in raw mode; Ctrl+C twice ends the run,
// Ctrl+Z suspends it.
#include "console/terminal/terminal_presenter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "console/run.h"
#include "console/terminal/line_presenter.h"
#include "console/terminal/terminal_input.h"
#include "console/terminal/terminal_output.h"
#include "console/terminal/terminal_type.h"
#include "console/terminal/tty_mode.h"

namespace console {

namespace {

using namespace terminal;

class TerminalPresenter final : public Presenter, private TerminalRequests {
  public:
    TerminalPresenter(int fd, bool ownFd, const TerminalType& type)
        : ownFd_(ownFd), interactive_(isTerminal(0) && isTerminal(1)) {
        // Handlers first, so that from raw mode on a signal puts the terminal back.
        installHandlers(fd);
        input_.open(fd);
        ColorMode colors = colorModeFor(type, std::getenv("NO_COLOR"));
        output_.enter(fd, type, colors, input_.keysFromTerminal());
        if (type.ecma48) {  // the questions are ECMA-48's; another terminal would show them
            input_.probe(fd, colors != ColorMode::Monochrome, !type.multiplexer);
        }
        output_.adapt(input_.capabilities());
    }
    ~TerminalPresenter() override { restore(); }

    void pump(const Frame& frame, KeySink& keys, bool mayWait) override {
        SignalNews news = takeSignals();
        if (news.stopAsked) {
            suspendAndResume(false);  // from outside: this process only
        } else if (news.continued) {
            resumed(false);  // stopped and continued by someone else
        } else if (news.resized) {
            output_.resized();
        }
        if (input_.handOverEarlyKeys(keys, *this)) {
            mayWait = false;  // there are keys for the game already
        }
        // A late answer can still turn synchronized output on.
        output_.show(frame, input_.capabilities().synchronizedOutput);
        input_.read(keys, mayWait, *this);
    }

    void restore() override {
        if (restored_) {
            return;
        }
        restored_ = true;
        restoreTerminal();
        uninstallStopHandler();
        input_.close();
        if (ownFd_) {
            ::close(output_.fd());
        }
    }

    // The prompt of a fatal-error report waits for a person at the keyboard and the screen.
    bool interactive() const override { return interactive_ && input_.keysFromTerminal(); }

  private:
    // Ctrl+Z stops the whole job, as the terminal itself would.
    void suspend() override { suspendAndResume(true); }

    void quit() override { endProgram(); }

    void quitArmed(bool armed) override { output_.notice(armed ? "Ctrl+C again quits." : ""); }

    ScreenPoint pointAt(int column, int row) const override { return output_.pointAt(column, row); }

    void suspendAndResume(bool group) {
        if (!suspendProcess(group)) {
            return;
        }
        resumed(true);
        takeSignals();  // the SIGCONT that woke the process is dealt with
    }

    // The terminal entered again after a stop; when the stop was this program's own, the
    // shell has put the terminal's settings back, and they are what to come back to.
    void resumed(bool ownStop) {
        reenterRawMode(ownStop);
        output_.reenter();
    }

    TerminalInput input_;
    TerminalOutput output_;
    bool ownFd_ = false;
    bool interactive_ = false;
    bool restored_ = false;
};

// Standard output when it is a terminal, else the controlling terminal when standard input is a
// terminal; -1 when neither.
int terminalToShowOn() {
    if (isTerminal(1)) {
        return 1;
    }
    return isTerminal(0) ? ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
}

}  // namespace

std::unique_ptr<Presenter> makeTerminalPresenter() {
    int fd = terminalToShowOn();
    if (fd < 0) {
        return nullptr;
    }
    TerminalType type = readTerminalType(std::getenv("TERM"), std::getenv("COLORTERM"), fd);
    type.multiplexer =
        insideMultiplexer(std::getenv("TERM"), std::getenv("TMUX"), std::getenv("STY"));
    if (!type.placesCursor) {
        return linePresenterOn(fd, fd != 1);
    }
    return std::make_unique<TerminalPresenter>(fd, fd != 1, type);
}

std::unique_ptr<Presenter> makeLinePresenter() {
    int fd = terminalToShowOn();
    return fd < 0 ? linePresenterOn(1, false) : linePresenterOn(fd, fd != 1);
}

}  // namespace console
