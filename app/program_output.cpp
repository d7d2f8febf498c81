/*
 * Writes by length, so the text needs no terminating null; callers flush.
 */
#include "app/program_output.h"

#include <cstdio>

void printOutput(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void printError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}
