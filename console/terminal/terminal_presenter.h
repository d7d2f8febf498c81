// The terminal: the screen in character cells (or as an image), keys and clicks from the
// terminal.
#pragma once

#include <memory>

#include "console/presenter.h"

namespace console {

// The terminal when standard input or standard output is one: shown on standard output, or on
// the controlling terminal (/dev/tty) when standard output is redirected; told in plain lines
// (console/terminal/line_presenter.h) when its type cannot place the cursor (TERM not set,
// "dumb"). None when neither is a terminal.
std::unique_ptr<Presenter> makeTerminalPresenter();

// The line mode asked for (quorbel --lines): on the terminal makeTerminalPresenter would show
// the game on, whatever its type, or on standard output when neither standard input nor
// standard output is a terminal.
std::unique_ptr<Presenter> makeLinePresenter();

}  // namespace console
