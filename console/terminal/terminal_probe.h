// Asking the terminal what it can do, and reading its answers.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace console::terminal {

// A cell larger than this (in pixels, either way) is no terminal's: such a size is not taken.
inline constexpr int MaxCellPixels = 256;
bool plausibleCell(int width, int height);

struct Capabilities {
    bool kittyGraphics = false;       // answered the graphics query with OK
    bool sixel = false;               // device attributes list sixel graphics (4)
    bool synchronizedOutput = false;  // mode 2026 is known
    bool pixelMouse = false;          // mode 1016 is known: mouse reports in pixels
    // Answered the version query (XTVERSION), as xterm and kitty do; they keep a stack of
    // titles (st and rxvt-unicode, which have none, do not answer).
    bool titleStack = false;
    // The version answer is kitty's, which shows an image's updates sent as its animation
    // frames (a=f); Konsole answers the graphics query, then ignores them.
    bool kittyFrames = false;
    // The colours the terminal's palette slots held, as it answered the OSC 4 query for each
    // ("rgb:cdcd/0000/0000"); empty where it did not answer. A slot that answered can be set
    // with OSC 4 and set back to this.
    std::array<std::string, 16> palette{};
    int cellWidth = 0;  // pixels of one cell, 0 when not told
    int cellHeight = 0;
    bool answered = false;  // the device attributes reply came

    // Whether every slot from `first` to `last` answered.
    bool paletteAnswered(int first, int last) const;
};

// The queries, ended by a request for the primary device attributes, which every terminal
// answers in order: once that reply is in, no other answer is still on its way. Without
// `colors` (the monochrome form) the questions about images and the palette are left out, and
// without `graphicsQuery` the kitty graphics query (a multiplexer would take it for a title).
std::string probeQueries(bool colors, bool graphicsQuery = true);

// Notes what one reply (from KeyDecoder) tells; returns true for the device attributes reply.
bool noteReply(std::string_view reply, Capabilities& capabilities);

}  // namespace console::terminal
