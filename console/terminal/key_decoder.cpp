#include "console/terminal/key_decoder.h"

#include "console/font.h"
#include "console/scan_codes.h"
#include "console/text.h"

#include <cstdint>
#include <optional>

namespace console::terminal {

namespace {

constexpr char Esc = 0x1b;

void addKey(std::vector<InputEvent>& out, std::string text) {
    out.push_back(InputEvent{InputEvent::Key, std::move(text), {}});
}

// The key of a final byte shared by the CSI and SS3 forms (arrows, Home, End, F1..F4).
bool cursorKey(char final, std::vector<InputEvent>& out) {
    switch (final) {
        case 'A':
            addKey(out, extendedKey(ScanUp));
            return true;
        case 'B':
            addKey(out, extendedKey(ScanDown));
            return true;
        case 'C':
            addKey(out, extendedKey(ScanRight));
            return true;
        case 'D':
            addKey(out, extendedKey(ScanLeft));
            return true;
        case 'H':
            addKey(out, extendedKey(ScanHome));
            return true;
        case 'F':
            addKey(out, extendedKey(ScanEnd));
            return true;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            addKey(out, extendedKey(static_cast<unsigned char>(ScanF1 + (final - 'P'))));
            return true;
        default:
            return false;
    }
}

// ESC [ n ~ keys.
void tildeKey(int number, std::vector<InputEvent>& out) {
    static constexpr unsigned char keys[] = {
        0,          ScanHome,   ScanInsert, ScanDelete, ScanEnd,    ScanPgUp,   ScanPgDn,
        ScanHome,   ScanEnd,    0,          0,          ScanF1,     ScanF1 + 1, ScanF1 + 2,
        ScanF1 + 3, ScanF1 + 4, 0,          ScanF1 + 5, ScanF1 + 6, ScanF1 + 7, ScanF1 + 8,
        ScanF1 + 9, 0,          ScanF11,    ScanF12,
    };
    if (number > 0 && number < static_cast<int>(sizeof keys) && keys[number] != 0) {
        addKey(out, extendedKey(keys[number]));
    }
}

// The numbers of "n ; n ; n", each held below a bound no report reaches, so none overflows.
std::vector<int> csiNumbers(std::string_view text) {
    std::vector<int> values(1, 0);
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (values.back() < 100000) {
                values.back() = values.back() * 10 + (c - '0');
            }
        } else if (c == ';') {
            values.push_back(0);
        } else {
            break;
        }
    }
    return values;
}

// A CSI sequence: ESC [ params intermediates final. `body` starts after "ESC [".
void decodeCsi(std::string_view sequence, std::string_view body, std::vector<InputEvent>& out) {
    char final = body.back();
    std::string_view inner = body.substr(0, body.size() - 1);
    if (!inner.empty() && inner[0] == '<' && (final == 'M' || final == 'm')) {  // SGR mouse
        std::vector<int> values = csiNumbers(inner.substr(1));
        if (values.size() == 3) {
            out.push_back(InputEvent{
                InputEvent::Mouse, {}, MouseReport{values[0], values[1], values[2], final == 'M'}});
        }
        return;
    }
    bool isPrivate = !inner.empty() &&
                     (inner[0] == '?' || inner[0] == '>' || inner[0] == '<' || inner[0] == '=');
    bool hasIntermediate = inner.find_first_of(" !\"#$%&'()*+,-./") != std::string_view::npos;
    int first = 0;
    bool firstGiven = false;
    for (char c : inner) {
        if (c < '0' || c > '9') {
            break;
        }
        if (first < 100000) {  // a larger number means nothing here; it must not overflow
            first = first * 10 + (c - '0');
        }
        firstGiven = true;
    }
    if (isPrivate || hasIntermediate || final == 't' || (final == 'R' && first > 1)) {
        out.push_back(InputEvent{InputEvent::Reply, std::string(sequence), {}});
        return;
    }
    if (final == '~') {
        tildeKey(first, out);
        return;
    }
    // Modified keys carry "1;modifier"; a PC reports most of them as the plain key.
    if (!firstGiven || first == 1) {
        cursorKey(final, out);
    }
}

// The key of ESC O [modifier] final: the shared cursor keys, or the application keypad.
void ss3Key(char final, std::vector<InputEvent>& out) {
    if (cursorKey(final, out)) {
        return;
    }
    static constexpr std::string_view keypad = "*+,-./0123456789";
    if (final >= 'j' && final <= 'y') {
        addKey(out, std::string(1, keypad[static_cast<std::size_t>(final - 'j')]));
    } else if (final == 'M') {
        addKey(out, "\r");
    } else if (final == 'X') {
        addKey(out, "=");
    }
}

}  // namespace

void KeyDecoder::reset() {
    state_ = Ground;
    held_.clear();
    overlong_ = false;
}

void KeyDecoder::hold(char byte) {
    if (held_.size() < MaxSequence) {
        held_ += byte;
    } else {
        overlong_ = true;
    }
}

// A character of two to four bytes: complete, still incomplete, or malformed, in which case the
// bytes after the ones it skips are decoded afresh (the byte that broke it may begin the next).
void KeyDecoder::utf8Step(std::vector<InputEvent>& out) {
    Utf8Char c = decodeUtf8(held_);
    if (c.status == Utf8Char::Incomplete) {
        return;
    }
    std::string rest = held_.substr(c.length);
    reset();
    if (c.status == Utf8Char::Complete) {
        if (std::optional<std::uint8_t> code = cp437Code(c.codePoint); code && *code >= 0x80) {
            addKey(out, std::string(1, static_cast<char>(*code)));
        }
    }
    for (char byte : rest) {
        step(byte, out);
    }
}

void KeyDecoder::step(char byte, std::vector<InputEvent>& out) {
    auto u = static_cast<unsigned char>(byte);
    switch (state_) {
        case Ground:
            if (byte == Esc) {
                state_ = Escape;
                hold(byte);
            } else if (u < 0x80) {
                addKey(out, std::string(1, u == 0x7F ? '\b' : byte));
            } else {
                state_ = Utf8;
                hold(byte);
                utf8Step(out);
            }
            return;
        case Utf8:
            hold(byte);
            utf8Step(out);
            return;
        case Escape:
            if (u < 0x20) {  // Escape, then a control key (or another Escape)
                addKey(out, "\x1b");
                reset();
                step(byte, out);
                return;
            }
            hold(byte);
            if (byte == '[') {
                state_ = Csi;
            } else if (byte == 'O') {
                state_ = Ss3;
            } else if (byte == ']' || byte == '_' || byte == 'P' || byte == '^') {
                state_ = String;  // OSC ends with BEL or ST, the others with ST (ESC \)
            } else {
                reset();  // Alt with a character key: a PC gives no character for it
            }
            return;
        case Csi:
            if (held_.size() == 2 && byte == '[') {  // Linux console F1..F5: ESC [ [ A..E
                hold(byte);
                state_ = LinuxFunction;
            } else if (held_.size() == 2 && byte == 'M') {  // X10 mouse: three bytes follow
                hold(byte);
                state_ = X10Mouse;
            } else if (u >= 0x40 && u <= 0x7E) {
                hold(byte);
                if (!overlong_) {
                    decodeCsi(held_, std::string_view(held_).substr(2), out);
                }
                reset();
            } else if (u < 0x20 || u > 0x3F) {  // broken off: drop what came so far
                reset();
                step(byte, out);
            } else {
                hold(byte);
            }
            return;
        case LinuxFunction:
            if (byte >= 'A' && byte <= 'E') {
                addKey(out, extendedKey(static_cast<unsigned char>(ScanF1 + (byte - 'A'))));
            }
            reset();
            return;
        case X10Mouse:
            hold(byte);
            if (held_.size() == 6) {
                int button = static_cast<unsigned char>(held_[3]) - 32;
                int column = static_cast<unsigned char>(held_[4]) - 32;
                int row = static_cast<unsigned char>(held_[5]) - 32;
                // This form tells a release only as "button 3", without saying which.
                bool press = (button & 3) != 3;
                out.push_back(
                    InputEvent{InputEvent::Mouse, {}, MouseReport{button, column, row, press}});
                reset();
            }
            return;
        case Ss3:
            if (byte >= '0' && byte <= '9') {  // a modifier
                hold(byte);
                return;
            }
            if (!overlong_) {
                ss3Key(byte, out);
            }
            reset();
            return;
        case String:
        case StringEscape: {
            hold(byte);
            bool osc = held_[1] == ']';
            if ((osc && byte == '\a') || (state_ == StringEscape && byte == '\\')) {
                if (!overlong_) {
                    out.push_back(InputEvent{InputEvent::Reply, held_, {}});
                }
                reset();
                return;
            }
            state_ = byte == Esc ? StringEscape : String;
            return;
        }
    }
}

void KeyDecoder::feed(std::string_view bytes, std::vector<InputEvent>& out) {
    for (char byte : bytes) {
        step(byte, out);
    }
}

void KeyDecoder::expire(std::vector<InputEvent>& out) {
    if (state_ == Escape) {
        addKey(out, "\x1b");
    }
    reset();  // an unfinished sequence or character is dropped whole
}

}  // namespace console::terminal
