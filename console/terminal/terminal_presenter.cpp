// The terminal presenter: the screen drawn in terminal cells (or as an image where the terminal
// shows images), keys read from the terminal in raw mode.
#include "console/terminal/terminal_presenter.h"

#include "console/terminal/terminal_input.h"
#include "console/terminal/terminal_output.h"
#include "console/terminal/tty_mode.h"

namespace console {

namespace {

using namespace terminal;

class TerminalPresenter final : public Presenter {
  public:
    TerminalPresenter() {
        // Handlers first, so that from raw mode on a signal puts the terminal back.
        installHandlers(output_.fd());
        input_.open();
        output_.enter();
        input_.probe(output_.fd());
        output_.adapt(input_.capabilities());
    }
    ~TerminalPresenter() override { restore(); }

    void pump(const Frame& frame, KeySink& keys, bool mayWait) override {
        if (input_.handOverEarlyKeys(keys)) {
            mayWait = false;  // there are keys for the game already
        }
        if (takeResize()) {
            output_.resized();
        }
        // A late answer can still turn synchronized output on.
        output_.show(frame, input_.capabilities().synchronizedOutput);
        input_.read(keys, mayWait);
    }

    void restore() override {
        if (restored_) {
            return;
        }
        restored_ = true;
        restoreTerminal();
        input_.close();
    }

    bool interactive() const override { return input_.interactive(); }

  private:
    TerminalInput input_;
    TerminalOutput output_;
    bool restored_ = false;
};

}  // namespace

std::unique_ptr<Presenter> makeTerminalPresenter() {
    if (!terminal::isTerminal(1)) {
        return nullptr;
    }
    return std::make_unique<TerminalPresenter>();
}

}  // namespace console
