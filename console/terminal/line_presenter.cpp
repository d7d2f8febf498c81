#include "console/terminal/line_presenter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "console/board_view.h"
#include "console/presenter_calls.h"
#include "console/run.h"
#include "console/terminal/line_report.h"
#include "console/terminal/terminal_session.h"

namespace console::terminal {

namespace {

class LinePresenter final : public TerminalSession {
  public:
    // Nothing is written that needs undoing: only the settings are put back. The terminal goes
    // on ending each line as it did, so that a line feed starts a line.
    LinePresenter(int fd, bool ownFd) : TerminalSession(fd, ownFd, true), fd_(fd) {}

    void pump(const Frame& frame, KeySink& keys, bool mayWait) override {
        followSignals();
        if (!told_ || told_->version != frame.version || told_->words.clears != frame.clears) {
            ScreenWords words = readScreen(frame, shownBoard());
            say(linesFor(told_ ? &told_->words : nullptr, words));
            told_ = Told{frame.version, std::move(words)};
        }
        input_.read(keys, mayWait, *this);
    }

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

    void quitArmed(bool armed) override {
        if (armed) {
            say("Ctrl+C again quits.\n");
        }
    }

    ScreenPoint pointAt(int, int) const override { return {}; }  // no mouse reports are asked for

    // The whole screen told again at the next pump: the lines before the stop may have
    // scrolled away.
    void resumed() override { told_.reset(); }

    struct Told {
        std::uint64_t version = 0;
        ScreenWords words;
    };
    int fd_ = -1;
    std::optional<Told> told_;  // what the lines have told so far
};

}  // namespace

std::unique_ptr<Presenter> linePresenterOn(int fd, bool ownFd) {
    return std::make_unique<LinePresenter>(fd, ownFd);
}

}  // namespace console::terminal
