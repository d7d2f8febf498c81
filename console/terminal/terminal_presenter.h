// The terminal: the screen in character cells (or as an image), keys from the terminal.
#pragma once

#include <memory>

#include "console/presenter.h"

namespace console {

// The terminal on standard output, or null when standard output is not a terminal.
std::unique_ptr<Presenter> makeTerminalPresenter();

}  // namespace console
