// Asking the terminal what it can do, and reading its answers.
#pragma once

#include <string>
#include <string_view>

namespace console::terminal {

struct Capabilities {
    bool kittyGraphics = false;       // answered the graphics query with OK
    bool sixel = false;               // device attributes list sixel graphics (4)
    bool synchronizedOutput = false;  // mode 2026 is known
    bool palette = false;             // answered an OSC 4 colour query, so OSC 4 can set colours
    int cellWidth = 0;                // pixels of one cell, 0 when not told
    int cellHeight = 0;
    bool answered = false;  // the device attributes reply came
};

// The queries, ended by a request for the primary device attributes, which every terminal
// answers in order: once that reply is in, no other answer is still on its way. Without
// `colors` (the monochrome form) the questions about images and the palette are left out.
std::string probeQueries(bool colors);

// Notes what one reply (from KeyDecoder) tells; returns true for the device attributes reply.
bool noteReply(std::string_view reply, Capabilities& capabilities);

}  // namespace console::terminal
