#include "console/terminal/key_decoder.h"

#include "console/font.h"
#include "console/scan_codes.h"
#include "console/text.h"

namespace console::terminal {

namespace {

constexpr char Esc = 0x1b;

void addKey(std::vector<InputEvent>& out, std::string text) {
    out.push_back(InputEvent{InputEvent::Key, std::move(text)});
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

// A CSI sequence: ESC [ params intermediates final. `body` starts after "ESC [".
void decodeCsi(std::string_view sequence, std::string_view body, std::vector<InputEvent>& out) {
    char final = body.back();
    std::string_view inner = body.substr(0, body.size() - 1);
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
        out.push_back(InputEvent{InputEvent::Reply, std::string(sequence)});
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

}  // namespace

std::size_t KeyDecoder::decodeOne(std::vector<InputEvent>& out) {
    std::string_view in = held_;
    unsigned char lead = static_cast<unsigned char>(in[0]);
    if (lead == Esc) {
        if (in.size() < 2) {
            return 0;
        }
        char second = in[1];
        if (static_cast<unsigned char>(second) < 0x20) {  // Escape, then a control key
            addKey(out, "\x1b");
            return 1;
        }
        if (second == '[') {
            if (in.size() >= 3 && in[2] == '[') {  // Linux console F1..F5: ESC [ [ A..E
                if (in.size() < 4) {
                    return 0;
                }
                if (in[3] >= 'A' && in[3] <= 'E') {
                    addKey(out, extendedKey(static_cast<unsigned char>(ScanF1 + (in[3] - 'A'))));
                }
                return 4;
            }
            for (std::size_t i = 2; i < in.size(); ++i) {
                unsigned char c = static_cast<unsigned char>(in[i]);
                if (c >= 0x40 && c <= 0x7E) {
                    decodeCsi(in.substr(0, i + 1), in.substr(2, i - 1), out);
                    return i + 1;
                }
                if (c < 0x20 || c > 0x3F) {  // broken off: drop what came so far
                    return i;
                }
            }
            return 0;
        }
        if (second == 'O') {
            std::size_t i = 2;
            while (i < in.size() && in[i] >= '0' && in[i] <= '9') {  // a modifier
                ++i;
            }
            if (i >= in.size()) {
                return 0;
            }
            char final = in[i];
            if (!cursorKey(final, out)) {
                static constexpr std::string_view keypad = "*+,-./0123456789";
                if (final >= 'j' && final <= 'y') {
                    addKey(out, std::string(1, keypad[static_cast<std::size_t>(final - 'j')]));
                } else if (final == 'M') {
                    addKey(out, "\r");
                } else if (final == 'X') {
                    addKey(out, "=");
                }
            }
            return i + 1;
        }
        if (second == ']' || second == '_' || second == 'P' || second == '^') {
            // A string: OSC ends with BEL or ST, the others with ST (ESC \).
            for (std::size_t i = 2; i < in.size(); ++i) {
                if ((second == ']' && in[i] == '\a') ||
                    (in[i] == Esc && i + 1 < in.size() && in[i + 1] == '\\')) {
                    std::size_t end = in[i] == '\a' ? i + 1 : i + 2;
                    out.push_back(InputEvent{InputEvent::Reply, std::string(in.substr(0, end))});
                    return end;
                }
            }
            return 0;
        }
        // Alt with a character key: a PC gives no character for it, so it is dropped.
        return 2;
    }
    if (lead < 0x80) {
        addKey(out, std::string(1, lead == 0x7F ? '\b' : static_cast<char>(lead)));
        return 1;
    }
    Utf8Char c = decodeUtf8(in);
    if (c.status == Utf8Char::Incomplete) {
        return 0;
    }
    if (c.status == Utf8Char::Complete) {
        if (std::optional<std::uint8_t> code = cp437Code(c.codePoint); code && *code >= 0x80) {
            addKey(out, std::string(1, static_cast<char>(*code)));
        }
    }
    return c.length;
}

void KeyDecoder::feed(std::string_view bytes, std::vector<InputEvent>& out) {
    held_.append(bytes);
    while (!held_.empty()) {
        std::size_t used = decodeOne(out);
        if (used == 0) {
            return;
        }
        held_.erase(0, used);
    }
}

void KeyDecoder::expire(std::vector<InputEvent>& out) {
    if (held_.size() == 1 && held_[0] == Esc) {
        addKey(out, "\x1b");
    }
    held_.clear();  // an unfinished sequence or character is dropped whole
}

}  // namespace console::terminal
