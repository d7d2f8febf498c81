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

// Installs the handlers: every signal whose default action ends the process restores the
// terminal and then takes its usual course, so the process ends by that signal (faults through
// the handler that was there before, a sanitizer's report say); SIGWINCH and SIGCONT are noted
// and SIGTSTP is held (blocked) for takeSignals(). A signal ignored when the program started
// stays ignored.
// `outputFd` gets the restoring bytes.
void installHandlers(int outputFd);

// From the end of the run on, SIGTSTP stops the process as it did before installHandlers.
void uninstallStopHandler();

// Saves the settings of terminal `fd` and makes it raw: no echo, no line editing, no signals
// from keys (Ctrl+C arrives as byte 3), no flow control, and unless `keepOutput` no processing
// of output (a line feed then moves down only). False when that is not possible.
bool enterRawMode(int fd, bool keepOutput = false);

// After a stop: raw mode again, from the settings the shell has left when `saveAgain` (they are
// then what is put back at the end), else from those saved first.
bool reenterRawMode(bool saveAgain);

// The bytes that undo what was written to the terminal (at most 2047 are kept).
void setRestoreBytes(std::string_view bytes);

// Writes the restoring bytes and puts the saved settings back, once. Async-signal-safe.
void restoreTerminal();

// Puts the terminal back as restoreTerminal does (leaving unread input for the shell), stops
// the process (its whole process group when `group`, as a terminal's own Ctrl+Z does; else by
// the stop held, unless a continue has dropped it) and returns once it is continued. False, doing
// nothing, when stops were ignored at the start. The terminal is then the caller's to enter again
// (reenterRawMode, setRestoreBytes).
bool suspendProcess(bool group);

// What the signals noted since the last call: readable signalFd() means something came, and
// readable stopFd() that a stop waits.
struct SignalNews {
    bool resized = false;
    bool stopAsked = false;  // SIGTSTP from outside, held until suspendProcess (or a SIGCONT)
    bool continued = false;  // SIGCONT
};
int signalFd();
int stopFd();
SignalNews takeSignals();

// Writes all of `bytes` to `fd`, retrying after interruptions; false on error.
bool writeAll(int fd, std::string_view bytes);

}  // namespace console::terminal
