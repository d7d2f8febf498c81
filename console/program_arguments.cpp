/*
 * Keeps a view of the argument array it is handed, copying nothing; a zero count or null array
 * clears it.
 */
#include "console/program_arguments.h"

namespace console {

namespace {
std::span<const char* const> current;
}  // namespace

void setProgramArguments(int argc, const char* const* argv) {
    current =
        argc > 0 && argv ? std::span(argv, std::size_t(argc)) : std::span<const char* const>();
}

std::span<const char* const> programArguments() {
    return current;
}

}  // namespace console
