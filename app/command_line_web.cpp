#include "app/command_line.h"

// The page has no command line: the game always runs. (The usage text and printf would only
// add to the page's download.)
std::optional<int> handleCommandLine(int, const char* const*) {
    return std::nullopt;
}
