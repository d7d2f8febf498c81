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
#include "console/terminal/terminal_session.h"
#include "console/terminal/terminal_type.h"
#include "console/terminal/tty_mode.h"

namespace console {

namespace {

using namespace terminal;

class TerminalPresenter final : public TerminalSession {
  public:
    TerminalPresenter(int fd, bool ownFd, const TerminalType& type)
        : TerminalSession(fd, ownFd, false) {
        ColorMode colors = colorModeFor(type, std::getenv("NO_COLOR"));
        output_.enter(fd, type, colors, input_.keysFromTerminal());
        if (type.ecma48) {  // the questions are ECMA-48's; another terminal would show them
            input_.probe(fd, colors != ColorMode::Monochrome, !type.multiplexer);
        }
        output_.adapt(input_.capabilities());
    }

    void pump(const Frame& frame, KeySink& keys, bool mayWait) override {
        SignalNews news = followSignals();
        if (news.resized && !news.stopAsked && !news.continued) {
            output_.resized();
        }
        if (input_.handOverEarlyKeys(keys, *this)) {
            mayWait = false;  // there are keys for the game already
        }
        // A late answer can still turn synchronized output on.
        output_.show(frame, input_.capabilities().synchronizedOutput);
        input_.read(keys, mayWait, *this);
    }

  private:
    void quitArmed(bool armed) override { output_.notice(armed ? "Ctrl+C again quits." : ""); }

    ScreenPoint pointAt(int column, int row) const override { return output_.pointAt(column, row); }

    void resumed() override { output_.reenter(); }

    TerminalOutput output_;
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
