#include "console/win32/win32_keys.h"

#include <windows.h>

namespace console {

namespace {

// The keys of console/desktop_keys.h by virtual-key code. With Num Lock off the keypad's keys
// arrive as these cursor keys; with it on, as digits through WM_CHAR.
DesktopKey desktopKey(unsigned virtualKey) {
    switch (virtualKey) {
        case VK_UP:
            return DesktopKey::Up;
        case VK_DOWN:
            return DesktopKey::Down;
        case VK_LEFT:
            return DesktopKey::Left;
        case VK_RIGHT:
            return DesktopKey::Right;
        case VK_HOME:
            return DesktopKey::Home;
        case VK_END:
            return DesktopKey::End;
        case VK_PRIOR:
            return DesktopKey::PageUp;
        case VK_NEXT:
            return DesktopKey::PageDown;
        case VK_INSERT:
            return DesktopKey::Insert;
        case VK_DELETE:
            return DesktopKey::Delete;
        case VK_RETURN:
            return DesktopKey::Enter;
        case VK_ESCAPE:
            return DesktopKey::Escape;
        case VK_BACK:
            return DesktopKey::Backspace;
        case VK_TAB:
            return DesktopKey::Tab;
        default:
            break;
    }
    if (virtualKey >= VK_F1 && virtualKey <= VK_F12) {
        return static_cast<DesktopKey>(static_cast<int>(DesktopKey::F1) +
                                       static_cast<int>(virtualKey - VK_F1));
    }
    return DesktopKey::Other;
}

}  // namespace

KeyMeaning keyDown(unsigned virtualKey, bool ctrl, bool alt) {
    KeyDown down;
    down.key = desktopKey(virtualKey);
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        down.letter = static_cast<char>('a' + (virtualKey - 'A'));
    }
    down.control = ctrl && !alt;  // Ctrl with Alt is AltGr, which types through WM_CHAR
    down.alt = alt;
    return meaningOf(down);
}

std::optional<Text> characterKey(unsigned utf16Unit) {
    if (utf16Unit >= 0xD800 && utf16Unit < 0xE000) {
        return std::nullopt;  // half of a character beyond code page 437's
    }
    return typedKey(static_cast<char32_t>(utf16Unit));
}

}  // namespace console
