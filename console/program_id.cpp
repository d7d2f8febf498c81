/*
 * Keeps a view of the id, not a copy; empty until set.
 */
#include "console/program_id.h"

namespace console {

namespace {
std::string_view current;
}  // namespace

void setProgramId(std::string_view id) {
    current = id;
}

std::string_view programId() {
    return current;
}

}  // namespace console
