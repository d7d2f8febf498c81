// The program's command line: -h or --help, --version, and nothing else.
#pragma once

#include <optional>

// Handles the arguments: nullopt when the game should run (no argument), otherwise the exit
// status after the usage, the version or a one-line error has been printed.
std::optional<int> handleCommandLine(int argc, const char* const* argv);
