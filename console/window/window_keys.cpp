#include "console/window/window_keys.h"

#include <SDL2/SDL_keyboard.h>

#include <optional>

#include "console/font.h"
#include "console/scan_codes.h"

namespace console {

namespace {

// BIOS scan codes of the keys without a character, by SDL scancode.
std::optional<int> biosScanCode(int scancode) {
    switch (scancode) {
        case SDL_SCANCODE_UP:
            return ScanUp;
        case SDL_SCANCODE_DOWN:
            return ScanDown;
        case SDL_SCANCODE_LEFT:
            return ScanLeft;
        case SDL_SCANCODE_RIGHT:
            return ScanRight;
        case SDL_SCANCODE_HOME:
            return ScanHome;
        case SDL_SCANCODE_END:
            return ScanEnd;
        case SDL_SCANCODE_PAGEUP:
            return ScanPgUp;
        case SDL_SCANCODE_PAGEDOWN:
            return ScanPgDn;
        case SDL_SCANCODE_INSERT:
            return ScanInsert;
        case SDL_SCANCODE_DELETE:
            return ScanDelete;
        case SDL_SCANCODE_F12:
            return ScanF12;
        default:
            break;
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        return ScanF1 + (scancode - SDL_SCANCODE_F1);
    }
    return std::nullopt;
}

// The keypad's cursor keys while Num Lock is off; with it on they type digits.
std::optional<int> keypadScanCode(int scancode) {
    switch (scancode) {
        case SDL_SCANCODE_KP_8:
            return ScanUp;
        case SDL_SCANCODE_KP_2:
            return ScanDown;
        case SDL_SCANCODE_KP_4:
            return ScanLeft;
        case SDL_SCANCODE_KP_6:
            return ScanRight;
        case SDL_SCANCODE_KP_7:
            return ScanHome;
        case SDL_SCANCODE_KP_1:
            return ScanEnd;
        case SDL_SCANCODE_KP_9:
            return ScanPgUp;
        case SDL_SCANCODE_KP_3:
            return ScanPgDn;
        case SDL_SCANCODE_KP_0:
            return ScanInsert;
        case SDL_SCANCODE_KP_PERIOD:
            return ScanDelete;
        default:
            return std::nullopt;
    }
}

// Keys with a character that text input does not report, being control codes.
std::optional<int> controlCharacter(int scancode, int keycode, unsigned modifiers) {
    switch (scancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return 13;
        case SDL_SCANCODE_ESCAPE:
            return 27;
        case SDL_SCANCODE_BACKSPACE:
            return 8;
        case SDL_SCANCODE_TAB:
            return 9;
        default:
            break;
    }
    if ((modifiers & KMOD_CTRL) != 0 && keycode >= SDLK_a && keycode <= SDLK_z) {
        return keycode - SDLK_a + 1;  // Ctrl+C is 3, a key like any other
    }
    return std::nullopt;
}

}  // namespace

WindowKey WindowKeyReader::keyDown(int scancode, int keycode, unsigned modifiers) {
    bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    if (scancode == SDL_SCANCODE_F11 || (enter && (modifiers & KMOD_ALT) != 0)) {
        textTaken_ = true;
        return {WindowAction::ToggleFullscreen, {}};
    }
    std::optional<int> code = biosScanCode(scancode);
    if (!code && (modifiers & KMOD_NUM) == 0) {
        code = keypadScanCode(scancode);
    }
    if (code) {
        textTaken_ = true;
        return {WindowAction::GameKey, extendedKey(static_cast<unsigned char>(*code))};
    }
    if (std::optional<int> character = controlCharacter(scancode, keycode, modifiers)) {
        textTaken_ = true;
        return {WindowAction::GameKey, charText(*character)};
    }
    // Left Alt or Ctrl with a character key gives no character; AltGr (right Alt) types one.
    textTaken_ = (modifiers & (KMOD_LALT | KMOD_CTRL)) != 0;
    return {};
}

std::vector<Text> WindowKeyReader::textInput(std::string_view utf8) {
    std::vector<Text> keys;
    if (textTaken_) {
        textTaken_ = false;
        return keys;
    }
    while (!utf8.empty()) {
        Utf8Char c = decodeUtf8(utf8);
        if (c.status == Utf8Char::Incomplete) {
            break;  // SDL sends whole characters; a cut one is dropped
        }
        utf8.remove_prefix(c.length);
        if (c.status == Utf8Char::Malformed) {
            continue;
        }
        char32_t codePoint = c.codePoint;
        // Text input types printable characters only: no control codes, no DEL.
        std::optional<std::uint8_t> code = cp437Code(codePoint);
        if (code && *code >= 0x20 && *code != 0x7F) {
            keys.push_back(charText(*code));
        }
    }
    return keys;
}

}  // namespace console
