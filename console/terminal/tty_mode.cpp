#include "console/terminal/tty_mode.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace console::terminal {

namespace {

constexpr int EndSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int SignalSlots = 32;

struct TtyState {
    int outputFd = -1;
    int rawFd = -1;  // the terminal in raw mode, -1 when none
    termios saved{};
    char restoreBytes[256]{};
    volatile std::sig_atomic_t restoreLength = 0;
    volatile std::sig_atomic_t restored = 0;
    int resizeRead = -1;
    int resizeWrite = -1;
    volatile std::sig_atomic_t resized = 0;
    bool installed = false;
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

void onResize(int) {
    int saved = errno;
    state.resized = 1;
    if (state.resizeWrite >= 0) {
        char byte = 1;
        [[maybe_unused]] ssize_t ignored = write(state.resizeWrite, &byte, 1);
    }
    errno = saved;
}

void handle(int signal, void (*handler)(int), bool keepPrevious) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, keepPrevious ? &state.previous[signal] : nullptr);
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
        state.resizeRead = fds[0];
        state.resizeWrite = fds[1];
    }
    for (int signal : EndSignals) {
        handle(signal, onEndSignal, false);
    }
    for (int signal : CrashSignals) {
        handle(signal, onCrash, true);
    }
    handle(SIGWINCH, onResize, false);
}

bool enterRawMode(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        return false;
    }
    state.saved = settings;
    settings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                               ICRNL | IXON | IXOFF);
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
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

void setRestoreBytes(std::string_view bytes) {
    std::size_t length =
        bytes.size() < sizeof state.restoreBytes ? bytes.size() : sizeof state.restoreBytes - 1;
    state.restoreLength = 0;
    std::memcpy(state.restoreBytes, bytes.data(), length);
    state.restoreLength = static_cast<std::sig_atomic_t>(length);
    state.restored = 0;
}

void restoreTerminal() {
    if (state.restored) {
        return;
    }
    state.restored = 1;
    if (state.outputFd >= 0 && state.restoreLength > 0) {
        writeAll(state.outputFd, std::string_view(state.restoreBytes,
                                                  static_cast<std::size_t>(state.restoreLength)));
    }
    if (state.rawFd >= 0) {
        // Dropping unread input keeps late replies and typed-ahead keys out of the shell.
        tcsetattr(state.rawFd, TCSAFLUSH, &state.saved);
    }
}

int resizeFd() {
    return state.resizeRead;
}

bool takeResize() {
    char buffer[64];
    while (state.resizeRead >= 0 && read(state.resizeRead, buffer, sizeof buffer) > 0) {
    }
    bool came = state.resized != 0;
    state.resized = 0;
    return came;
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
