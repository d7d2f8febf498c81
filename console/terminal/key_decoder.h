// Terminal input bytes to PC key texts, telling keys apart from the terminal's own replies.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace console::terminal {

struct InputEvent {
    enum Kind { Key, Reply };
    Kind kind = Key;
    std::string text;  // a key text (one byte, or 0 and a BIOS scan code), or a whole reply
    bool operator==(const InputEvent&) const = default;
};

// Decodes escape sequences (arrows in CSI and SS3 form, keypad, editing keys, F1..F12), UTF-8
// (to code page 437 where it has the character) and replies to queries (device attributes, mode
// reports, OSC, APC and DCS strings, window reports). Unknown sequences are dropped whole.
//
// A sequence may arrive in pieces, so an incomplete one is held back: pending() says so, and
// when no more bytes come within a short time the caller calls expire(), which turns a lone
// Escape into the Escape key.
class KeyDecoder {
  public:
    void feed(std::string_view bytes, std::vector<InputEvent>& out);
    bool pending() const { return !held_.empty(); }
    void expire(std::vector<InputEvent>& out);

  private:
    // Decodes one item at the start of held_; returns the bytes used, 0 when incomplete.
    std::size_t decodeOne(std::vector<InputEvent>& out);
    std::string held_;
};

}  // namespace console::terminal
