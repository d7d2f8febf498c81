#include "console/terminal/terminal_changes.h"

#include "console/palette.h"

namespace console::terminal {

namespace {

// OSC 4 for the 16 ANSI slots, so that the 16-colour mode shows the VGA colours themselves.
std::string paletteSequence() {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (int vga = 0; vga < 16; ++vga) {
        Rgb rgb = VgaPalette[static_cast<std::size_t>(vga)];
        out += "\x1b]4;" + std::to_string(ansiColor(vga)) + ";rgb:";
        for (std::uint8_t part : {rgb.r, rgb.g, rgb.b}) {
            out += hex[part >> 4];
            out += hex[part & 15];
            out += '/';
        }
        out.back() = '\x1b';
        out += '\\';
    }
    return out;
}

}  // namespace

std::vector<TerminalChange> terminalChanges(const TerminalType& type, ColorMode colors, bool mouse,
                                            const Capabilities& known, const ImageOutput& image) {
    bool colored = colors != ColorMode::Monochrome;
    bool vgaPalette = (colors == ColorMode::Ansi16 || colors == ColorMode::Ansi8) && known.palette;
    bool alternate = !type.enterAlternate.empty();
    return {
        // The alternate screen; without one, what the game drew is cleared away at the end.
        {true, type.enterAlternate, alternate ? type.leaveAlternate : type.clearScreen},
        {!type.hideCursor.empty(), type.hideCursor, type.showCursor},
        {!type.autowrapOff.empty(), type.autowrapOff, type.autowrapOn},
        {colored, "", "\x1b[0m"},  // the colours the cells are written in
        {vgaPalette, vgaPalette ? paletteSequence() : "", "\x1b]104\x1b\\"},
        // Mouse reports, presses and releases (1000) in SGR's form (1006).
        {mouse && type.mouse, "\x1b[?1000h\x1b[?1006h", "\x1b[?1006l\x1b[?1000l"},
        {image.active(), "", image.undoSequence()},
        // Every frame switches it on and off again; a frame cut short by a signal leaves it on.
        {known.synchronizedOutput, "", "\x1b[?2026l"},
    };
}

std::string TerminalChanges::make(const std::vector<TerminalChange>& table) {
    made_.resize(table.size(), false);
    std::string out;
    for (std::size_t row = 0; row < table.size(); ++row) {
        if (table[row].wanted && !made_[row]) {
            made_[row] = true;
            out += table[row].make;
            makes_.push_back(table[row].make);
            undos_.push_back(table[row].undo);
        }
    }
    return out;
}

std::string TerminalChanges::undoBytes() const {
    std::string out;
    for (auto undo = undos_.rbegin(); undo != undos_.rend(); ++undo) {
        out += *undo;
    }
    return out;
}

std::string TerminalChanges::redoBytes() const {
    std::string out;
    for (const std::string& make : makes_) {
        out += make;
    }
    return out;
}

}  // namespace console::terminal
