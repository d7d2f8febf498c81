// The desktop window's keys in the console's terms (console/desktop_keys.h).
//
// SDL values come in as plain numbers so that this mapping is testable without a display.
#pragma once

#include <string_view>
#include <vector>

#include "console/desktop_keys.h"

namespace console {

// Turns the window's key-down events and text-input events into keys. Keys with a character
// come through text input, which follows the key-down event and knows the keyboard layout;
// keys without one, and those whose character text input leaves out, come from the key-down.
class WindowKeyReader {
  public:
    // A key going down: SDL scancode, keycode and modifier state.
    KeyMeaning keyDown(int scancode, int keycode, unsigned modifiers);

    // UTF-8 text typed: one code page 437 key per character that has one.
    std::vector<Text> textInput(std::string_view utf8);

  private:
    // The last key-down was taken whole, so text input for the same key is dropped.
    bool textTaken_ = false;
};

}  // namespace console
