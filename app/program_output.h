// Where the command line's answers go: standard output and standard error, or what stands for
// them where a program has none (a Windows program started from Explorer).
#pragma once

#include <string_view>

void printOutput(std::string_view text);
void printError(std::string_view text);
