// What the terminal can do, as terminfo (Debian's ncurses) tells it for the type TERM names.
#pragma once

#include <string>

#include "console/terminal/cell_encoder.h"

namespace console::terminal {

struct TerminalType {
    std::string name;    // TERM; empty when not set
    bool known = false;  // terminfo has an entry for it
    bool placesCursor = true;
    // Its cursor addressing is ECMA-48's, so are its colours and erasing: the short forms of
    // the cells' bytes apply. Otherwise `cursorAddress` and `clearScreen` are terminfo's own.
    bool ecma48 = true;
    std::string cursorAddress;
    std::string clearScreen = "\x1b[H\x1b[2J";
    // Each pair empty where the terminal has no such mode.
    std::string enterAlternate = "\x1b[?1049h";
    std::string leaveAlternate = "\x1b[?1049l";
    std::string hideCursor = "\x1b[?25l";
    std::string showCursor = "\x1b[?25h";
    std::string autowrapOff = "\x1b[?7l";
    std::string autowrapOn = "\x1b[?7h";
    int colors = 16;           // 0 when it shows none
    bool directColor = false;  // 24-bit colour announced (COLORTERM, or terminfo's RGB or Tc)
    bool mouse = true;         // it reports the mouse (terminfo names a mouse key)
    // Inside tmux or screen, which take what they do not know (an APC string) for a title and
    // show no sixel images.
    bool multiplexer = false;
};

// The type of the terminal on `fd`. A name terminfo does not know is taken for an
// xterm-compatible terminal, the defaults above. `colorTerm` is COLORTERM (may be null).
TerminalType readTerminalType(const char* term, const char* colorTerm, int fd);

// Whether the program runs inside tmux or screen: TMUX or STY set, or a TERM of theirs.
bool insideMultiplexer(const char* term, const char* tmux, const char* sty);

// How the cells are coloured: none where NO_COLOR is set and not empty (`noColor`), where the
// terminal has fewer than 8 colours or its colours are not ECMA-48's; 24-bit colour where it is
// announced; else 16 or 8.
ColorMode colorModeFor(const TerminalType& type, const char* noColor);

// terminfo's cursor addressing `cup` to (row, column), both from 0.
std::string cursorTo(const std::string& cup, int row, int column);

}  // namespace console::terminal
