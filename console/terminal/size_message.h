// What a terminal too small for the screen shows instead.
#pragma once

#include <string>

#include "console/presenter.h"

namespace console::terminal {

struct Requirement {
    int columns = TextColumns;
    int rows = TextRows;
};

// Bytes that clear the terminal and tell, wrapped to its width, the size needed and the size
// it has.
std::string sizeMessage(Requirement need, int columns, int rows);

}  // namespace console::terminal
