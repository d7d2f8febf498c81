// The Windows window's keys in the console's terms (console/desktop_keys.h). Virtual-key codes
// and characters come in as plain numbers, so that the mapping is testable without a window.
#pragma once

#include <optional>

#include "console/desktop_keys.h"

namespace console {

// A key going down (WM_KEYDOWN or WM_SYSKEYDOWN): its virtual-key code, and whether Ctrl and
// Alt are held. Keys without a character, and the control characters (Enter, Escape,
// Backspace, Tab, Ctrl+letter), come from here; everything else from its WM_CHAR.
KeyMeaning keyDown(unsigned virtualKey, bool ctrl, bool alt);

// A character typed (one UTF-16 unit of WM_CHAR): its code page 437 key if it is a printable
// one. Control characters are left out: their key-down gave them already.
std::optional<Text> characterKey(unsigned utf16Unit);

}  // namespace console
