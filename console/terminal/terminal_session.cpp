#include "console/terminal/terminal_session.h"

#include <unistd.h>

#include "console/run.h"

namespace console::terminal {

TerminalSession::TerminalSession(int fd, bool ownFd, bool keepOutput)
    : fd_(fd), ownFd_(ownFd), interactive_(isTerminal(0) && isTerminal(1)) {
    installHandlers(fd);
    input_.open(fd, keepOutput);
}

void TerminalSession::restore() {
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

SignalNews TerminalSession::followSignals() {
    SignalNews news = takeSignals();
    if (news.stopAsked) {
        suspendAndResume(false);  // from outside: this process only
    } else if (news.continued) {
        enterAgain(false);  // stopped and continued by someone else
    }
    return news;
}

void TerminalSession::quit() {
    endProgram();
}

void TerminalSession::suspendAndResume(bool group) {
    if (!suspendProcess(group)) {
        return;
    }
    enterAgain(true);
    takeSignals();  // the SIGCONT that woke the process is dealt with
}

// When the stop was this program's own, the shell has put the terminal's settings back, and
// they are what to come back to.
void TerminalSession::enterAgain(bool ownStop) {
    reenterRawMode(ownStop);
    resumed();
}

}  // namespace console::terminal
