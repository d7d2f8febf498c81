// The program's command line: -h or --help, --version, --lines (not on Windows), and nothing
// else.
#pragma once

#include <optional>

struct ProgramOptions {
    bool lines = false;  // --lines: the line mode, whatever the terminal and the display
};

// Handles the arguments: nullopt when the game should run (no argument, or --lines), otherwise
// the exit status after the usage, the version or a one-line error has been printed.
std::optional<int> handleCommandLine(int argc, const char* const* argv, ProgramOptions& options);
