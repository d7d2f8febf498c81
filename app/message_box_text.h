// The command line's answers as a message box shows them: the box wraps its text itself, in a
// proportional font, so the lines made for 80 columns are joined again.
#pragma once

#include <string>
#include <string_view>

// Each paragraph on one line; a row of a two-column list ("  play       arrows move ...",
// its text going on in lines indented further) on a line of its own as "play: arrows move ...".
std::string messageBoxText(std::string_view consoleText);
