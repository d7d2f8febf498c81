#include "console/terminal/terminal_probe.h"

#include <algorithm>
#include <vector>

namespace console::terminal {

namespace {

constexpr int ProbeImageId = 31;  // the kitty graphics query's test image

// The numbers of "? n ; n ... final" or "n ; n ... final", up to the first other byte.
std::vector<int> numbers(std::string_view text) {
    std::vector<int> out;
    std::size_t i = !text.empty() && text[0] == '?' ? 1 : 0;
    int value = 0;
    bool any = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            if (value < 100000) {  // no reply carries more; it must not overflow
                value = value * 10 + (c - '0');
            }
            any = true;
        } else if (c == ';') {
            out.push_back(value);
            value = 0;
            any = false;
        } else {
            break;
        }
    }
    if (any) {
        out.push_back(value);
    }
    return out;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// "n;colour" then BEL or ST: the colour is kept, to be set back at the end, when it is a short
// text of the characters colour specifications use (it is written to the terminal again).
void notePaletteAnswer(std::string_view answer, Capabilities& caps) {
    std::size_t end = answer.find_first_of("\a\x1b");
    answer = answer.substr(0, end);
    std::size_t semicolon = answer.find(';');
    if (semicolon == std::string_view::npos || semicolon == 0 || semicolon > 2) {
        return;
    }
    int slot = 0;
    for (char c : answer.substr(0, semicolon)) {
        if (c < '0' || c > '9') {
            return;
        }
        slot = slot * 10 + (c - '0');
    }
    std::string_view color = answer.substr(semicolon + 1);
    if (slot > 15 || color.empty() || color.size() > 40 || color == "?") {
        return;
    }
    for (char c : color) {
        bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       c == ':' || c == '/' || c == '#' || c == '.';
        if (!allowed) {
            return;
        }
    }
    caps.palette[static_cast<std::size_t>(slot)] = std::string(color);
}

// "ESC _ G keys ; message ESC \\": whether it answers the test image with OK, by the image's own
// key (i=311 is another image).
bool kittyTestImageOk(std::string_view reply) {
    std::string_view body = reply.substr(3);
    std::size_t semicolon = body.find(';');
    if (semicolon == std::string_view::npos) {
        return false;
    }
    std::string_view message = body.substr(semicolon + 1);
    if (message.substr(0, message.find('\x1b')) != "OK") {
        return false;
    }
    const std::string wanted = "i=" + std::to_string(ProbeImageId);
    for (std::string_view keys = body.substr(0, semicolon); !keys.empty();) {
        std::size_t comma = std::min(keys.find(','), keys.size());
        if (keys.substr(0, comma) == wanted) {
            return true;
        }
        keys.remove_prefix(std::min(comma + 1, keys.size()));
    }
    return false;
}

}  // namespace

bool plausibleCell(int width, int height) {
    return width > 0 && height > 0 && width <= MaxCellPixels && height <= MaxCellPixels;
}

bool Capabilities::paletteAnswered(int first, int last) const {
    for (int slot = first; slot <= last; ++slot) {
        if (palette[static_cast<std::size_t>(slot)].empty()) {
            return false;
        }
    }
    return true;
}

std::string probeQueries(bool colors, bool graphicsQuery) {
    std::string out;
    if (colors && graphicsQuery) {
        // kitty graphics: a test image
        out += "\x1b_Gi=" + std::to_string(ProbeImageId) + ",s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
    }
    out += "\x1b[?2026$p";  // synchronized output known?
    out += "\x1b[?1016$p";  // mouse reports in pixels known?
    if (colors) {
        // Each palette slot on its own (st answers only the first of several), ended by BEL:
        // rxvt-unicode answers a query ended by ST with a lone ESC.
        for (int slot = 0; slot < 16; ++slot) {
            out += "\x1b]4;" + std::to_string(slot) + ";?\a";
        }
    }
    return out +
           "\x1b[>0q"  // the terminal's name and version
           "\x1b[16t"  // cell size in pixels
           "\x1b[c";   // primary device attributes
}

bool noteReply(std::string_view reply, Capabilities& caps) {
    if (startsWith(reply, "\x1b_G")) {
        if (kittyTestImageOk(reply)) {
            caps.kittyGraphics = true;
        }
        return false;
    }
    if (startsWith(reply, "\x1bP>|")) {
        caps.titleStack = true;
        caps.kittyFrames = startsWith(reply.substr(4), "kitty(");
        return false;
    }
    if (startsWith(reply, "\x1b]4;")) {
        notePaletteAnswer(reply.substr(4), caps);
        return false;
    }
    if (!startsWith(reply, "\x1b[")) {
        return false;
    }
    std::string_view body = reply.substr(2);
    std::vector<int> values = numbers(body);
    if (startsWith(body, "?") && endsWith(body, "c")) {
        for (std::size_t i = 1; i < values.size(); ++i) {
            if (values[i] == 4) {
                caps.sixel = true;
            }
        }
        caps.answered = true;
        return true;
    }
    if (startsWith(body, "?2026;") && endsWith(body, "$y")) {
        caps.synchronizedOutput = values.size() >= 2 && (values[1] == 1 || values[1] == 2);
        return false;
    }
    if (startsWith(body, "?1016;") && endsWith(body, "$y")) {
        caps.pixelMouse = values.size() >= 2 && (values[1] == 1 || values[1] == 2);
        return false;
    }
    if (endsWith(body, "t") && values.size() == 3 && values[0] == 6 &&
        plausibleCell(values[2], values[1])) {
        caps.cellHeight = values[1];
        caps.cellWidth = values[2];
    }
    return false;
}

}  // namespace console::terminal
