// The program's command line: --record FILE, -h or --help, --version, and nothing else.
#pragma once

#include <optional>
#include <string>

// What the game is to do beside playing.
struct CommandLine {
    std::string recordPath;  // --record FILE: empty for none
};

// Handles the arguments: nullopt when the game should run (with `choices` set), otherwise the
// exit status after the usage, the version or a one-line error has been printed.
std::optional<int> handleCommandLine(int argc, const char* const* argv, CommandLine& choices);
