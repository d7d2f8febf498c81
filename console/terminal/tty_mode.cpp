#include "console/terminal/tty_mode.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace console::terminal {

namespace {

// The signals whose default action ends the process (the real-time ones, which all do, are
// taken by their range), apart from the faults below.
constexpr int EndSignals[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGPIPE, SIGALRM,
                              SIGTERM,   SIGUSR1, SIGUSR2, SIGPOLL, SIGPROF,
                              SIGVTALRM, SIGXCPU, SIGXFSZ, SIGPWR,  SIGSTKFLT};
// Faults come after the program has gone wrong: once the terminal is back, the handler that was
// there before (a sanitizer's report, or the default) takes them over.
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int SignalSlots = _NSIG;

struct TtyState {
    int outputFd = -1;
    int rawFd = -1;  // the terminal in raw mode, -1 when none
    termios saved{};
    char restoreBytes[2048]{};
    volatile std::sig_atomic_t restoreLength = 0;
    volatile std::sig_atomic_t restored = 0;
    int wakeRead = -1;  // readable after SIGWINCH or SIGCONT
    int wakeWrite = -1;
    // SIGTSTP stays blocked, at its default action: one from outside waits, readable here,
    // until the main loop lets it through, or a SIGCONT makes the kernel drop it.
    int stopFd = -1;
    volatile std::sig_atomic_t resized = 0;
    volatile std::sig_atomic_t continued = 0;
    bool installed = false;
    bool stopsRefused = false;  // SIGTSTP was ignored when the program started
    bool keepOutput = false;    // raw mode leaves the processing of output as it was
    struct sigaction previous[SignalSlots] {};
};

TtyState state;

void onEndSignal(int signal) {
    restoreTerminal();
    std::signal(signal, SIG_DFL);
    raise(signal);  // delivered when the handler returns, ending the process as the signal does
}

void onCrash(int signal) {
    restoreTerminal();
    // The previous handler (the default, or a sanitizer's report) takes over when this one
    // returns: the raised signal waits until then, and a fault would come again anyway.
    sigaction(signal, &state.previous[signal], nullptr);
    raise(signal);
}

// Notes what came for the main loop, which acts on it where it is safe to: a stop asked for
// from outside is made there too, so that it never cuts a frame's bytes in two.
void onNews(int signal) {
    int saved = errno;
    if (signal == SIGWINCH) {
        state.resized = 1;
    } else {
        state.continued = 1;
    }
    if (state.wakeWrite >= 0) {
        char byte = 1;
        [[maybe_unused]] ssize_t ignored = write(state.wakeWrite, &byte, 1);
    }
    errno = saved;
}

// Installs `handler` for `signal` unless the signal was ignored when the program started, as a
// parent (nohup, a shell's background job) wants it to stay; says whether it did.
bool handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction& previous = state.previous[signal];
    if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) {
        return false;
    }
    return sigaction(signal, &action, nullptr) == 0;
}

}  // namespace

bool isTerminal(int fd) {
    return isatty(fd) == 1;
}

TerminalSize terminalSize(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0) {
        return {};
    }
    return TerminalSize{size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel};
}

void installHandlers(int outputFd) {
    state.outputFd = outputFd;
    if (state.installed) {
        return;
    }
    state.installed = true;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        state.wakeRead = fds[0];
        state.wakeWrite = fds[1];
    }
    for (int signal : EndSignals) {
        handle(signal, onEndSignal);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        handle(signal, onEndSignal);
    }
    for (int signal : CrashSignals) {
        handle(signal, onCrash);
    }
    handle(SIGWINCH, onNews);
    handle(SIGCONT, onNews);
    // A stop from outside is not caught but held: a handler could not tell a continue that
    // came before the main loop acted on the stop from one that comes after (the kernel drops
    // a waiting continue when a stop is sent), and a held stop is dropped by a continue.
    struct sigaction& previous = state.previous[SIGTSTP];
    sigaction(SIGTSTP, nullptr, &previous);
    state.stopsRefused = previous.sa_handler == SIG_IGN;
    if (!state.stopsRefused) {
        struct sigaction stopping {};
        stopping.sa_handler = SIG_DFL;
        sigemptyset(&stopping.sa_mask);
        sigaction(SIGTSTP, &stopping, nullptr);
        sigset_t tstp;
        sigemptyset(&tstp);
        sigaddset(&tstp, SIGTSTP);
        sigprocmask(SIG_BLOCK, &tstp, nullptr);
        state.stopFd = signalfd(-1, &tstp, SFD_NONBLOCK | SFD_CLOEXEC);
    }
}

void uninstallStopHandler() {
    if (state.installed && !state.stopsRefused) {
        sigaction(SIGTSTP, &state.previous[SIGTSTP], nullptr);
        sigset_t tstp;
        sigemptyset(&tstp);
        sigaddset(&tstp, SIGTSTP);
        sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
        state.stopsRefused = true;
    }
}

namespace {

bool makeRaw(int fd, termios settings) {
    settings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                               ICRNL | IXON | IXOFF);
    if (!state.keepOutput) {
        settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    }
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    settings.c_cflag = (settings.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &settings) != 0) {
        return false;
    }
    state.rawFd = fd;
    state.restored = 0;
    return true;
}

}  // namespace

bool enterRawMode(int fd, bool keepOutput) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        return false;
    }
    state.saved = settings;
    state.keepOutput = keepOutput;
    return makeRaw(fd, settings);
}

bool reenterRawMode(bool saveAgain) {
    if (state.rawFd < 0) {
        state.restored = 0;
        return false;
    }
    termios settings = state.saved;
    if (saveAgain && tcgetattr(state.rawFd, &settings) == 0) {
        state.saved = settings;  // what the shell has set meanwhile is what to come back to
    }
    return makeRaw(state.rawFd, settings);
}

void setRestoreBytes(std::string_view bytes) {
    std::size_t length =
        bytes.size() < sizeof state.restoreBytes ? bytes.size() : sizeof state.restoreBytes - 1;
    state.restoreLength = 0;
    std::memcpy(state.restoreBytes, bytes.data(), length);
    state.restoreLength = static_cast<std::sig_atomic_t>(length);
    state.restored = 0;
}

namespace {

void putBack(int when) {
    if (state.restored) {
        return;
    }
    state.restored = 1;
    if (state.outputFd >= 0 && state.restoreLength > 0) {
        writeAll(state.outputFd, std::string_view(state.restoreBytes,
                                                  static_cast<std::size_t>(state.restoreLength)));
    }
    if (state.rawFd >= 0) {
        tcsetattr(state.rawFd, when, &state.saved);
    }
}

}  // namespace

void restoreTerminal() {
    // Dropping unread input keeps late replies and typed-ahead keys out of the shell.
    putBack(TCSAFLUSH);
}

bool suspendProcess(bool group) {
    if (state.stopsRefused) {
        return false;
    }
    // What was typed and not read yet stays for the shell.
    putBack(TCSADRAIN);
    if (group) {
        kill(0, SIGTSTP);  // held here like one from outside
    }
    // The held stop goes through now and this returns once continued; it is gone already
    // where a continue came meanwhile, and in a process group that no shell can continue (an
    // orphaned one) the kernel drops it, returning at once.
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    sigprocmask(SIG_BLOCK, &tstp, nullptr);
    return true;
}

int signalFd() {
    return state.wakeRead;
}

int stopFd() {
    return state.stopFd;
}

SignalNews takeSignals() {
    char buffer[64];
    while (state.wakeRead >= 0 && read(state.wakeRead, buffer, sizeof buffer) > 0) {
    }
    sigset_t pending;
    sigpending(&pending);
    bool stopAsked = !state.stopsRefused && sigismember(&pending, SIGTSTP) == 1;
    SignalNews news{state.resized != 0, stopAsked, state.continued != 0};
    state.resized = 0;
    state.continued = 0;
    return news;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace console::terminal
