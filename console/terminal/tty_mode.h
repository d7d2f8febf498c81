// The terminal's own state: raw mode, its size, and putting it back from anywhere, signal
// handlers included. One terminal per process, so this is process-wide.
#pragma once

#include <string_view>

namespace console::terminal {

struct TerminalSize {
    int columns = 0;
    int rows = 0;
    int pixelWidth = 0;  // 0 when the terminal does not say
    int pixelHeight = 0;
};

bool isTerminal(int fd);
TerminalSize terminalSize(int fd);

// Installs the handlers: termination signals (SIGTERM, SIGHUP, SIGINT, SIGQUIT) and crashes
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) restore the terminal and then take their usual
// course; SIGWINCH makes resizeFd() readable. `outputFd` gets the restoring bytes.
void installHandlers(int outputFd);

// Saves the settings of terminal `fd` and makes it raw: no echo, no line editing, no signals
// from keys (Ctrl+C arrives as byte 3), no flow control. False when that is not possible.
bool enterRawMode(int fd);

// The bytes that undo what was written to the terminal (at most 255 are kept).
void setRestoreBytes(std::string_view bytes);

// Writes the restoring bytes and puts the saved settings back, once. Async-signal-safe.
void restoreTerminal();

// Readable after a SIGWINCH; takeResize() drains it and says whether one came.
int resizeFd();
bool takeResize();

// Writes all of `bytes` to `fd`, retrying after interruptions; false on error.
bool writeAll(int fd, std::string_view bytes);

}  // namespace console::terminal
