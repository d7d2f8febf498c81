#include "console/terminal/terminal_probe.h"

#include <vector>

namespace console::terminal {

namespace {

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

}  // namespace

std::string probeQueries(bool colors) {
    std::string out;
    if (colors) {
        out += "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";  // kitty graphics: a test image
    }
    out += "\x1b[?2026$p";  // synchronized output known?
    if (colors) {
        out += "\x1b]4;1;?\x1b\\";  // palette colour 1
    }
    return out +
           "\x1b[16t"  // cell size in pixels
           "\x1b[c";   // primary device attributes
}

bool noteReply(std::string_view reply, Capabilities& caps) {
    if (startsWith(reply, "\x1b_G")) {
        if (reply.find(";OK") != std::string_view::npos &&
            reply.find("i=31") != std::string_view::npos) {
            caps.kittyGraphics = true;
        }
        return false;
    }
    if (startsWith(reply, "\x1b]4;")) {
        caps.palette = true;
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
    if (endsWith(body, "t") && values.size() == 3 && values[0] == 6) {
        caps.cellHeight = values[1];
        caps.cellWidth = values[2];
    }
    return false;
}

}  // namespace console::terminal
