// The program's command line: --record FILE, --lines (not on Windows), -h or --help, --version,
// and nothing else.
#pragma once

#include <optional>
#include <string>

// What the game is to do beside playing.
struct ProgramOptions {
    bool lines = false;      // --lines: the line mode, whatever the terminal and the display
    std::string recordPath;  // --record FILE: empty for none
};

// Handles the arguments: nullopt when the game should run (with `options` set), otherwise the
// exit status after the usage, the version or a one-line error has been printed.
std::optional<int> handleCommandLine(int argc, const char* const* argv, ProgramOptions& options);
