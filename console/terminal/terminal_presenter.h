// The terminal: the screen in character cells (or as an image), keys and clicks from the
// terminal.
#pragma once

#include <memory>
#include <string>

#include "console/presenter.h"

namespace console {

struct TerminalChoice {
    std::unique_ptr<Presenter> presenter;
    std::string refusal;  // one line, when there is a terminal but it cannot show the game
};

// The terminal when standard input or standard output is one: shown on standard output, or on
// the controlling terminal (/dev/tty) when standard output is redirected. Neither a presenter nor
// a refusal when neither is a terminal; a refusal, the terminal untouched, when its type cannot
// show the game (TERM not set, "dumb", no cursor addressing).
TerminalChoice makeTerminalPresenter();

}  // namespace console
