#include "console/terminal/terminal_type.h"

#include <string_view>

// term.h defines macros with everyday names (columns, lines...): it comes last, and this file
// uses only the functions.
#include <term.h>

namespace console::terminal {

namespace {

// A string capability without its padding ("$<5>"), which matters only to real serial lines;
// empty when the terminal has none.
std::string capability(const char* name) {
    const char* value = tigetstr(name);
    // tigetstr returns null for an absent capability and -1 for a name that is not a string
    // capability; neither may be read as text.
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
        return {};
    }
    std::string out;
    for (std::string_view rest = value; !rest.empty();) {
        // "\x1b[H$<5>" comes out as "\x1b[H"; a "$<" with no closing ">" is copied as it stands.
        if (rest.substr(0, 2) == "$<" && rest.find('>') != std::string_view::npos) {
            rest.remove_prefix(rest.find('>') + 1);
            continue;
        }
        out += rest.front();
        rest.remove_prefix(1);
    }
    return out;
}

bool flag(const char* name) {
    return tigetflag(name) > 0;
}

std::string formatted(const std::string& format, int first, int second) {
    const char* out = tiparm(format.c_str(), first, second);
    return out ? out : "";
}

// Both strings of a mode, or neither.
void pair(std::string& on, std::string& off, const char* onName, const char* offName) {
    on = capability(onName);
    off = capability(offName);
    // A mode that could be entered but not left would outlast the program, so half a pair counts
    // as none.
    if (on.empty() || off.empty()) {
        on.clear();
        off.clear();
    }
}

// Whether a set-foreground string for colour 1 is an ECMA-48 colour form: "\E[31m", or
// "\E[38;5;1m" as rxvt-unicode's entries write it, or its colon form.
bool ecma48Color(std::string_view sgr) {
    return sgr == "\x1b[31m" || sgr == "\x1b[38;5;1m" || sgr == "\x1b[38:5:1m";
}

}  // namespace

bool insideMultiplexer(const char* term, const char* tmux, const char* sty) {
    std::string_view name = term ? term : "";
    return (tmux && *tmux) || (sty && *sty) || name.substr(0, 6) == "screen" ||
           name.substr(0, 4) == "tmux";
}

TerminalType readTerminalType(const char* term, const char* colorTerm, int fd) {
    TerminalType type;
    type.name = term ? term : "";
    std::string_view announced = colorTerm ? colorTerm : "";
    type.directColor = announced == "truecolor" || announced == "24bit";
    int error = 0;
    if (type.name.empty()) {
        type.placesCursor = false;
        return type;
    }
    // With an error pointer given, setupterm returns on failure instead of printing a message and
    // exiting.
    if (setupterm(type.name.c_str(), fd, &error) != 0) {
        return type;  // not in terminfo: xterm-compatible
    }
    type.known = true;
    std::string cup = capability("cup");
    type.placesCursor = !cup.empty();
    // Two different numbers, counted from 0, show both the order and the counting from 1: row 4,
    // column 9 must give "5;10".
    type.ecma48 = formatted(cup, 4, 9) == "\x1b[5;10H";
    if (!type.ecma48) {
        type.cursorAddress = cup;
        type.clearScreen = capability("clear");
    }
    pair(type.enterAlternate, type.leaveAlternate, "smcup", "rmcup");
    pair(type.hideCursor, type.showCursor, "civis", "cnorm");
    pair(type.autowrapOff, type.autowrapOn, "rmam", "smam");
    int colors = tigetnum("colors");
    bool ecmaColors = ecma48Color(formatted(capability("setaf"), 1, 0));
    // An absent count is -1 and becomes 0, as does any count whose colour strings take another
    // form.
    type.colors = colors > 0 && ecmaColors ? colors : 0;
    type.directColor = type.directColor || flag("RGB") || flag("Tc") || colors >= (1 << 24);
    type.mouse = !capability("kmous").empty();
    // The strings taken above are copies, so they outlive the entry freed here.
    del_curterm(set_curterm(nullptr));
    return type;
}

ColorMode colorModeFor(const TerminalType& type, const char* noColor) {
    if ((noColor && *noColor) || !type.ecma48 || type.colors < 8) {
        return ColorMode::Monochrome;
    }
    if (type.directColor) {
        return ColorMode::TrueColor;
    }
    // A 256-colour entry without direct colour gets Ansi16, one with 8 gets Ansi8.
    return type.colors >= 16 ? ColorMode::Ansi16 : ColorMode::Ansi8;
}

std::string cursorTo(const std::string& cup, int row, int column) {
    return formatted(cup, row, column);
}

}  // namespace console::terminal
