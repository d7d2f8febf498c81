/*
 * Turns SDL key presses and typed text into the console's keys. A key-down is first reduced to a
 * desktop key, a letter and the Ctrl and Alt state, from which its meaning is taken. It also
 * leaves a flag in the reader saying whether the text event after it must be dropped, so one
 * reader has to be given both kinds of event in the order SDL sends them. Text that is let through
 * is decoded character by character.
 */
#include "console/window/window_keys.h"

#include <SDL2/SDL_keyboard.h>

namespace console {

namespace {

// The keys of console/desktop_keys.h by SDL scancode. With Num Lock off the keypad's keys are
// cursor keys; with it on they type digits.
DesktopKey desktopKey(int scancode, unsigned modifiers) {
    switch (scancode) {
        case SDL_SCANCODE_UP:
            return DesktopKey::Up;
        case SDL_SCANCODE_DOWN:
            return DesktopKey::Down;
        case SDL_SCANCODE_LEFT:
            return DesktopKey::Left;
        case SDL_SCANCODE_RIGHT:
            return DesktopKey::Right;
        case SDL_SCANCODE_HOME:
            return DesktopKey::Home;
        case SDL_SCANCODE_END:
            return DesktopKey::End;
        case SDL_SCANCODE_PAGEUP:
            return DesktopKey::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return DesktopKey::PageDown;
        case SDL_SCANCODE_INSERT:
            return DesktopKey::Insert;
        case SDL_SCANCODE_DELETE:
            return DesktopKey::Delete;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return DesktopKey::Enter;
        case SDL_SCANCODE_ESCAPE:
            return DesktopKey::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return DesktopKey::Backspace;
        case SDL_SCANCODE_TAB:
            return DesktopKey::Tab;
        default:
            break;
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        // Relies on F1 to F12 being consecutive in DesktopKey as they are in SDL: F5 is four past
        // F1 in both.
        return static_cast<DesktopKey>(static_cast<int>(DesktopKey::F1) + scancode -
                                       SDL_SCANCODE_F1);
    }
    // Asked only after the keys above, so Num Lock changes nothing for the arrows or the keypad's
    // Enter.
    if ((modifiers & KMOD_NUM) != 0) {
        return DesktopKey::Other;
    }
    switch (scancode) {
        case SDL_SCANCODE_KP_8:
            return DesktopKey::Up;
        case SDL_SCANCODE_KP_2:
            return DesktopKey::Down;
        case SDL_SCANCODE_KP_4:
            return DesktopKey::Left;
        case SDL_SCANCODE_KP_6:
            return DesktopKey::Right;
        case SDL_SCANCODE_KP_7:
            return DesktopKey::Home;
        case SDL_SCANCODE_KP_1:
            return DesktopKey::End;
        case SDL_SCANCODE_KP_9:
            return DesktopKey::PageUp;
        case SDL_SCANCODE_KP_3:
            return DesktopKey::PageDown;
        case SDL_SCANCODE_KP_0:
            return DesktopKey::Insert;
        case SDL_SCANCODE_KP_PERIOD:
            return DesktopKey::Delete;
        default:
            return DesktopKey::Other;
    }
}

}  // namespace

KeyMeaning WindowKeyReader::keyDown(int scancode, int keycode, unsigned modifiers) {
    KeyDown down;
    down.key = desktopKey(scancode, modifiers);
    // The keycode follows the keyboard layout where the scancode is a position, so the letter is
    // the one the user's layout gives. SDLK_c is two past SDLK_a and gives 'c'; for a keycode
    // outside a to z the letter keeps its default.
    if (keycode >= SDLK_a && keycode <= SDLK_z) {
        down.letter = static_cast<char>('a' + (keycode - SDLK_a));
    }
    down.control = (modifiers & KMOD_CTRL) != 0;
    down.alt = (modifiers & KMOD_ALT) != 0;
    KeyMeaning meaning = meaningOf(down);
    // Left Alt or Ctrl with a character key gives no character; AltGr (right Alt) types one.
    textTaken_ = meaning.action != KeyAction::None || (modifiers & (KMOD_LALT | KMOD_CTRL)) != 0;
    return meaning;
}

std::vector<Text> WindowKeyReader::textInput(std::string_view utf8) {
    std::vector<Text> keys;
    if (textTaken_) {
        // Cleared so that one key-down drops one text event at most. A flag left by a key that
        // types nothing, such as an arrow, is overwritten by the next key-down.
        textTaken_ = false;
        return keys;
    }
    while (!utf8.empty()) {
        Utf8Char c = decodeUtf8(utf8);
        if (c.status == Utf8Char::Incomplete) {
            break;  // SDL sends whole characters; a cut one is dropped
        }
        // Removed before the status is looked at, so a malformed sequence is stepped over and the
        // characters after it still give their keys.
        utf8.remove_prefix(c.length);
        if (c.status == Utf8Char::Complete) {
            if (std::optional<Text> key = typedKey(c.codePoint)) {
                keys.push_back(*key);
            }
        }
    }
    return keys;
}

}  // namespace console
