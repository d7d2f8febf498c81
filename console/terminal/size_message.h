// What a terminal too small for what the screen shows says instead.
#pragma once

#include <string>
#include <vector>

#include "console/presenter.h"

namespace console::terminal {

struct Requirement {
    int columns = TextColumns;
    int rows = TextRows;
};

// The lines that tell the size needed, the size the terminal has and how to quit, wrapped to
// its width.
std::vector<std::string> sizeMessage(Requirement need, int columns, int rows);

}  // namespace console::terminal
