// The line mode: the screen told in plain lines as it changes, never an escape sequence, for
// terminal screen readers, braille displays, Emacs shells and terminals that cannot place the
// cursor.
#pragma once

#include <memory>

#include "console/presenter.h"

namespace console::terminal {

// Lines written to `fd` (closed at the end when `ownFd`); keys read from the terminal in raw
// mode as the terminal presenter reads them, or from standard input when that is a stream of
// keys or there is no terminal.
std::unique_ptr<Presenter> linePresenterOn(int fd, bool ownFd);

}  // namespace console::terminal
