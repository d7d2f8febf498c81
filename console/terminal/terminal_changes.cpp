#include "console/terminal/terminal_changes.h"

#include "console/palette.h"

namespace console::terminal {

namespace {

std::string setSlot(int slot, const std::string& color) {
    return "\x1b]4;" + std::to_string(slot) + ';' + color + "\x1b\\";
}

// OSC 4 for the ANSI slots the cells use (`slots` of them) that the terminal answered for, so
// that they show the VGA colours themselves.
std::string paletteSequence(const Capabilities& known, int slots) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (int vga = 0; vga < 16; ++vga) {
        int slot = ansiColor(vga);
        if (slot >= slots || known.palette[static_cast<std::size_t>(slot)].empty()) {
            continue;
        }
        Rgb rgb = VgaPalette[static_cast<std::size_t>(vga)];
        std::string color = "rgb:";
        for (std::uint8_t part : {rgb.r, rgb.g, rgb.b}) {
            color += hex[part >> 4];
            color += hex[part & 15];
            color += '/';
        }
        color.pop_back();
        out += setSlot(slot, color);
    }
    return out;
}

// Each slot set back to the colour it answered: st and mlterm ignore OSC 104 without a number,
// and a colour of the user's own comes back too.
std::string paletteUndo(const Capabilities& known, int slots) {
    std::string out;
    for (int slot = 0; slot < slots; ++slot) {
        const std::string& color = known.palette[static_cast<std::size_t>(slot)];
        if (!color.empty()) {
            out += setSlot(slot, color);
        }
    }
    return out;
}

}  // namespace

bool pixelMouse(const TerminalType& type, bool mouse, const Capabilities& known,
                const ImageOutput& image) {
    return mouse && type.mouse && image.active() && image.cellWidth() > 0 && known.pixelMouse;
}

std::vector<TerminalChange> terminalChanges(const TerminalType& type, ColorMode colors, bool mouse,
                                            const Capabilities& known, const ImageOutput& image) {
    bool colored = colors != ColorMode::Monochrome;
    int slots = colors == ColorMode::Ansi16 ? 16 : colors == ColorMode::Ansi8 ? 8 : 0;
    bool vgaPalette = slots > 0 && !paletteSequence(known, slots).empty();
    bool alternate = !type.enterAlternate.empty();
    return {
        // The alternate screen. What the game drew is cleared away before leaving it, for
        // where there is none and where it is ignored (GNU screen's own `altscreen off`).
        {true, type.enterAlternate, type.clearScreen + (alternate ? type.leaveAlternate : "")},
        {!type.hideCursor.empty(), type.hideCursor, type.showCursor},
        {!type.autowrapOff.empty(), type.autowrapOff, type.autowrapOn},
        {colored, "", "\x1b[0m"},  // the colours the cells are written in
        {vgaPalette, paletteSequence(known, slots), paletteUndo(known, slots)},
        // Mouse reports, presses and releases (1000) in SGR's form (1006).
        {mouse && type.mouse, "\x1b[?1000h\x1b[?1006h", "\x1b[?1006l\x1b[?1000l"},
        // An image's clicks in its own pixels, where the terminal reports them (1016).
        {pixelMouse(type, mouse, known, image), "\x1b[?1016h", "\x1b[?1016l"},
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
