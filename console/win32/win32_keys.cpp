#include "console/win32/win32_keys.h"

#include <windows.h>

#include "console/font.h"
#include "console/scan_codes.h"

namespace console {

namespace {

// BIOS scan codes of the keys without a character, by virtual-key code. With Num Lock off the
// keypad's keys arrive as these cursor keys; with it on, as digits through WM_CHAR.
std::optional<int> biosScanCode(unsigned virtualKey) {
    switch (virtualKey) {
        case VK_UP:
            return ScanUp;
        case VK_DOWN:
            return ScanDown;
        case VK_LEFT:
            return ScanLeft;
        case VK_RIGHT:
            return ScanRight;
        case VK_HOME:
            return ScanHome;
        case VK_END:
            return ScanEnd;
        case VK_PRIOR:
            return ScanPgUp;
        case VK_NEXT:
            return ScanPgDn;
        case VK_INSERT:
            return ScanInsert;
        case VK_DELETE:
            return ScanDelete;
        case VK_F12:
            return ScanF12;
        default:
            break;
    }
    if (virtualKey >= VK_F1 && virtualKey <= VK_F10) {
        return ScanF1 + static_cast<int>(virtualKey - VK_F1);
    }
    return std::nullopt;
}

std::optional<int> controlCharacter(unsigned virtualKey, bool ctrl, bool alt) {
    switch (virtualKey) {
        case VK_RETURN:
            return 13;
        case VK_ESCAPE:
            return 27;
        case VK_BACK:
            return 8;
        case VK_TAB:
            return 9;
        default:
            break;
    }
    // Ctrl with Alt is AltGr, which types the layout's character through WM_CHAR.
    if (ctrl && !alt && virtualKey >= 'A' && virtualKey <= 'Z') {
        return static_cast<int>(virtualKey - 'A' + 1);  // Ctrl+C is 3, a key like any other
    }
    return std::nullopt;
}

}  // namespace

Win32Key keyDown(unsigned virtualKey, bool ctrl, bool alt) {
    if (virtualKey == VK_F11 || (virtualKey == VK_RETURN && alt)) {
        return {Win32Action::ToggleFullscreen, {}};
    }
    if (std::optional<int> code = biosScanCode(virtualKey)) {
        return {Win32Action::GameKey, extendedKey(static_cast<unsigned char>(*code))};
    }
    if (std::optional<int> character = controlCharacter(virtualKey, ctrl, alt)) {
        return {Win32Action::GameKey, charText(*character)};
    }
    return {};
}

std::optional<std::uint8_t> characterKey(unsigned utf16Unit) {
    if (utf16Unit >= 0xD800 && utf16Unit < 0xE000) {
        return std::nullopt;  // half of a character beyond code page 437's
    }
    std::optional<std::uint8_t> code = cp437Code(static_cast<char32_t>(utf16Unit));
    if (code && *code >= 0x20 && *code != 0x7F) {
        return code;
    }
    return std::nullopt;
}

}  // namespace console
