// What a key pressed in a desktop window means, in the Linux window and the Windows one alike:
// a key text for the game, or the window's own control. Each window names its system's keys in
// these terms first, so that the rules are written once.
#pragma once

#include <optional>

#include "console/text.h"

namespace console {

enum class KeyAction {
    None,              // nothing for the game (a character key waits for its character)
    GameKey,           // `text` goes to the game
    ToggleFullscreen,  // the window's own control; the game never sees it
};

struct KeyMeaning {
    KeyAction action = KeyAction::None;
    Text text;
};

// The keys whose meaning does not come from the character they type. F1 to F12 follow one
// another.
enum class DesktopKey {
    Other,  // a character key, a modifier, or a key the game does not know
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Enter,
    Escape,
    Backspace,
    Tab,
};

// A key going down.
struct KeyDown {
    DesktopKey key = DesktopKey::Other;
    char letter = 0;       // 'a' to 'z': the letter the keyboard's layout puts on it; 0: none
    bool control = false;  // Ctrl held, not as part of AltGr
    bool alt = false;      // Alt held (either)
};

// The keys without a character as BIOS scan codes; Enter, Escape, Backspace, Tab and
// Ctrl+letter as their control codes; F11 and Alt+Enter toggle fullscreen; nothing for the rest,
// whose character comes as typed text.
KeyMeaning meaningOf(const KeyDown& down);

// A character typed: its code page 437 key if it is a printable one. Control characters and
// DEL are left out: keys going down give those.
std::optional<Text> typedKey(char32_t codePoint);

}  // namespace console
