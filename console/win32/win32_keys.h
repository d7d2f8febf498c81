// What the keys of the Windows window mean: key texts for the game, or the window's own
// controls. Virtual-key codes and characters come in as plain numbers, so that the mapping is
// testable without a window.
#pragma once

#include <cstdint>
#include <optional>

#include "console/text.h"

namespace console {

enum class Win32Action {
    None,              // nothing for the game (a character key waits for its WM_CHAR)
    GameKey,           // `text` goes to the game
    ToggleFullscreen,  // the window's own control; the game never sees it
};

struct Win32Key {
    Win32Action action = Win32Action::None;
    Text text;
};

// A key going down (WM_KEYDOWN or WM_SYSKEYDOWN): its virtual-key code, and whether Ctrl and
// Alt are held. Keys without a character, and the control characters (Enter, Escape,
// Backspace, Tab, Ctrl+letter), come from here; everything else from its WM_CHAR.
Win32Key keyDown(unsigned virtualKey, bool ctrl, bool alt);

// A character typed (one UTF-16 unit of WM_CHAR): its code page 437 byte if it is a printable
// one. Control characters are left out: their key-down gave them already.
std::optional<std::uint8_t> characterKey(unsigned utf16Unit);

}  // namespace console
