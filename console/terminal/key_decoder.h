// Terminal input bytes to PC key texts, telling keys apart from the terminal's own replies and
// mouse reports.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace console::terminal {

// A mouse report: the button code as the terminal sends it (0 left, 1 middle, 2 right, 64 and
// 65 the wheel, plus 4, 8 and 16 for Shift, Alt and Ctrl, 32 for motion), the cell from 1.
struct MouseReport {
    int button = 0;
    int column = 0;
    int row = 0;
    bool press = true;  // false for a release
    bool operator==(const MouseReport&) const = default;
};

struct InputEvent {
    enum Kind { Key, Reply, Mouse };
    Kind kind = Key;
    std::string text;   // a key text (one byte, or 0 and a BIOS scan code), or a whole reply
    MouseReport mouse;  // for Mouse
    bool operator==(const InputEvent&) const = default;
};

// Decodes escape sequences (arrows in CSI and SS3 form, keypad, editing keys, F1..F12), UTF-8
// (to code page 437 where it has the character), mouse reports (SGR and X10 forms) and replies
// to queries (device attributes, mode reports, OSC, APC and DCS strings, window reports).
// Unknown sequences are dropped whole.
//
// Bytes are taken one at a time by a state machine, so a sequence split across reads decodes
// exactly as if it came at once, and each byte costs the same whatever came before it. A
// sequence may arrive in pieces, so an incomplete one is held back: pending() says so, and when
// no more bytes come within a short time the caller calls expire(), which turns a lone Escape
// into the Escape key. At most MaxSequence bytes are held: a sequence longer than that is
// dropped whole when it ends, and what follows its end is decoded afresh.
class KeyDecoder {
  public:
    static constexpr std::size_t MaxSequence = 4096;

    void feed(std::string_view bytes, std::vector<InputEvent>& out);
    bool pending() const { return state_ != Ground; }
    void expire(std::vector<InputEvent>& out);
    std::size_t heldBytes() const { return held_.size(); }

  private:
    enum State { Ground, Escape, Csi, LinuxFunction, X10Mouse, Ss3, String, StringEscape, Utf8 };

    void step(char byte, std::vector<InputEvent>& out);
    void hold(char byte);
    void reset();
    void utf8Step(std::vector<InputEvent>& out);

    State state_ = Ground;
    std::string held_;       // the sequence so far, its first MaxSequence bytes
    bool overlong_ = false;  // more came than is held: the sequence is dropped when it ends
};

}  // namespace console::terminal
