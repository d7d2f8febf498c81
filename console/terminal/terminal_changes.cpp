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

std::vector<TerminalChange> terminalChanges(ColorMode colors, const Capabilities& known,
                                            const ImageOutput& image) {
    bool vgaPalette = colors == ColorMode::Ansi16 && known.palette;
    return {
        {true, "\x1b[?1049h", "\x1b[?1049l"},  // the alternate screen
        {true, "\x1b[?25l", "\x1b[?25h"},      // the cursor hidden
        {true, "\x1b[?7l", "\x1b[?7h"},        // no autowrap
        {true, "", "\x1b[0m"},                 // the colours the cells are written in
        {vgaPalette, vgaPalette ? paletteSequence() : "", "\x1b]104\x1b\\"},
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

}  // namespace console::terminal
