#include "console/terminal/line_presenter.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "console/board_view.h"
#include "console/presenter_calls.h"
#include "console/run.h"
#include "console/terminal/line_report.h"
#include "console/terminal/terminal_input.h"
#include "console/terminal/tty_mode.h"

namespace console::terminal {

namespace {

class LinePresenter final : public Presenter, private TerminalRequests {
  public:
    LinePresenter(int fd, bool ownFd)
        : fd_(fd), ownFd_(ownFd), interactive_(isTerminal(0) && isTerminal(1)) {
        // Handlers first, so that from raw mode on a signal puts the terminal back. Nothing is
        // written that needs undoing: only the settings are put back.
        installHandlers(fd);
        // The terminal goes on ending each line as it did, so that a line feed starts a line.
        input_.open(fd, true);
    }
    ~LinePresenter() override { restore(); }

    void pump(const Frame& frame, KeySink& keys, bool mayWait) override {
        SignalNews news = takeSignals();
        if (news.stopAsked) {
            suspendAndResume(false);  // from outside: this process only
        } else if (news.continued) {
            resumed(false);  // stopped and continued by someone else
        }
        if (!told_ || told_->version != frame.version || told_->words.clears != frame.clears) {
            ScreenWords words = readScreen(frame, shownBoard());
            say(linesFor(told_ ? &told_->words : nullptr, words));
            told_ = Told{frame.version, std::move(words)};
        }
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
            ::close(fd_);
        }
    }

    bool interactive() const override { return interactive_ && input_.keysFromTerminal(); }

  private:
    // Lines that cannot be written leave nobody anything to play by.
    void say(const std::string& lines) {
        if (lines.empty() || writeAll(fd_, lines)) {
            return;
        }
        std::string why = std::string("quorbel: cannot write the lines: ") + std::strerror(errno);
        restore();
        std::fprintf(stderr, "%s\n", why.c_str());
        endPresenterRun(RunOutcome{false, 1, why});
    }

    void suspend() override { suspendAndResume(true); }

    void quit() override { endProgram(); }

    void quitArmed(bool armed) override {
        if (armed) {
            say("Ctrl+C again quits.\n");
        }
    }

    ScreenPoint pointAt(int, int) const override { return {}; }  // no mouse reports are asked for

    void suspendAndResume(bool group) {
        if (!suspendProcess(group)) {
            return;
        }
        resumed(true);
        takeSignals();  // the SIGCONT that woke the process is dealt with
    }

    // Raw mode again, and the whole screen told again at the next pump: the lines before the
    // stop may have scrolled away.
    void resumed(bool ownStop) {
        reenterRawMode(ownStop);
        told_.reset();
    }

    struct Told {
        std::uint64_t version = 0;
        ScreenWords words;
    };
    int fd_ = -1;
    bool ownFd_ = false;
    bool interactive_ = false;
    bool restored_ = false;
    TerminalInput input_;
    std::optional<Told> told_;  // what the lines have told so far
};

}  // namespace

std::unique_ptr<Presenter> linePresenterOn(int fd, bool ownFd) {
    return std::make_unique<LinePresenter>(fd, ownFd);
}

}  // namespace console::terminal
