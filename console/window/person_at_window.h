// Whether a person is at the window's keyboard and screen, for the fatal-error report's "Hit
// any key".
#pragma once

namespace console {

// Judged from the program's standard streams. The window is the screen, so standard output
// going elsewhere does not hide it from a person; but keys read from a pipe, a file or a socket
// come from a script, and output collected in a pipe or a regular file is a script's too,
// unless standard input is a terminal: someone started the game by hand. A terminal,
// /dev/null (as from a desktop menu) or a socket (the desktop's journal) as standard output
// or error is a person's.
bool personAtWindow(int input, int output, int errorOutput);

}  // namespace console
