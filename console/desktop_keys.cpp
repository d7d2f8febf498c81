/*
 * Sorts key input into two paths that complement each other. A key going down is tried as a window
 * control, then as a scan code, then as a control character; what matches none of these yields no
 * action, and its character arrives separately through typedKey. No state is kept between calls.
 */
#include "console/desktop_keys.h"

#include "console/font.h"
#include "console/scan_codes.h"

namespace console {

namespace {

std::optional<unsigned char> biosScanCode(DesktopKey key) {
    switch (key) {
        case DesktopKey::Up:
            return ScanUp;
        case DesktopKey::Down:
            return ScanDown;
        case DesktopKey::Left:
            return ScanLeft;
        case DesktopKey::Right:
            return ScanRight;
        case DesktopKey::Home:
            return ScanHome;
        case DesktopKey::End:
            return ScanEnd;
        case DesktopKey::PageUp:
            return ScanPgUp;
        case DesktopKey::PageDown:
            return ScanPgDn;
        case DesktopKey::Insert:
            return ScanInsert;
        case DesktopKey::Delete:
            return ScanDelete;
        case DesktopKey::F12:
            return ScanF12;
        default:
            break;
    }
    // Relies on F1 to F10 being consecutive in the enum and in the scan codes: F3 gives ScanF1 +
    // 2. F12 has its own case above because it lies outside this run.
    if (key >= DesktopKey::F1 && key <= DesktopKey::F10) {
        return static_cast<unsigned char>(ScanF1 + static_cast<int>(key) -
                                          static_cast<int>(DesktopKey::F1));
    }
    return std::nullopt;
}

std::optional<int> controlCharacter(const KeyDown& down) {
    switch (down.key) {
        case DesktopKey::Enter:
            return 13;
        case DesktopKey::Escape:
            return 27;
        case DesktopKey::Backspace:
            return 8;
        case DesktopKey::Tab:
            return 9;
        default:
            break;
    }
    if (down.control && down.letter >= 'a' && down.letter <= 'z') {
        return down.letter - 'a' + 1;  // Ctrl+C is 3, a key like any other
    }
    return std::nullopt;
}

}  // namespace

KeyMeaning meaningOf(const KeyDown& down) {
    // Has to come before the control characters, or Alt+Enter would reach the game as character
    // 13.
    if (down.key == DesktopKey::F11 || (down.key == DesktopKey::Enter && down.alt)) {
        return {KeyAction::ToggleFullscreen, {}};
    }
    if (std::optional<unsigned char> code = biosScanCode(down.key)) {
        return {KeyAction::GameKey, extendedKey(*code)};
    }
    if (std::optional<int> character = controlCharacter(down)) {
        return {KeyAction::GameKey, charText(*character)};
    }
    return {};
}

std::optional<Text> typedKey(char32_t codePoint) {
    std::optional<std::uint8_t> code = cp437Code(codePoint);
    // The lower bound drops characters whose code lies in the control range: ☺ has code 1 and
    // gives nothing, while A, 0x41, passes.
    if (code && *code >= 0x20 && *code != 0x7F) {
        return charText(*code);
    }
    return std::nullopt;
}

}  // namespace console
