// The arguments the program was started with, as main got them, for a presenter that may have
// to start the program again in place (the window, when the display stops answering while it
// opens: console/window/start_bound.h). The program hands them over before it runs, so that
// nothing needs /proc, or a free file descriptor, to find them later.
#pragma once

#include <span>

namespace console {

// main's `argc` and `argv`, which outlive the run; argv[argc] is null, as main's is.
void setProgramArguments(int argc, const char* const* argv);
std::span<const char* const> programArguments();  // empty: none given

}  // namespace console
