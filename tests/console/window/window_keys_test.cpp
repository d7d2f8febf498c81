/*
 * Checks how the window's key reader turns SDL key events into the text a game receives, and which
 * keys it keeps for the window itself. A key-down yields an action and perhaps text; text input
 * then yields the characters typed, in code page 437. The two calls share state inside one reader:
 * a key-down that already produced text, or that was pressed with left Alt, makes the following
 * text input come back empty. So the order of calls on a reader matters, and the tests about
 * dropped text use one reader throughout.
 */
#include "console/window/window_keys.h"

#include <SDL2/SDL_keyboard.h>

#include <gtest/gtest.h>

namespace console {
namespace {

// Builds the two-character text of a key without a character: a NUL, then its code. The NUL is
// content here, so it is given as a character in a list; a plain string literal would end at it.
Text ext(char code) {
    return Text{'\0', code};
}

struct KeyDownCase {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    unsigned modifiers;
    KeyAction action;
    Text text;
};

TEST(WindowKeys, KeyDownGivesBiosKeysControlCodesAndTheWindowsOwnControls) {
    using enum KeyAction;
    // Ctrl with a letter expects its place in the alphabet: c is third, so 0x03, and z is 26th, so
    // 0x1a. Function keys count up from 0x3B for F1, so F10 is 0x3B + 9 = 0x44. A None row with
    // empty text means that the key-down leaves the key alone.
    const KeyDownCase cases[] = {
        {"up", SDL_SCANCODE_UP, SDLK_UP, 0, GameKey, ext('H')},
        {"down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0, GameKey, ext('P')},
        {"left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0, GameKey, ext('K')},
        {"right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NUM, GameKey, ext('M')},
        {"shift+right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LSHIFT, GameKey, ext('M')},
        {"home", SDL_SCANCODE_HOME, SDLK_HOME, 0, GameKey, ext(0x47)},
        {"end", SDL_SCANCODE_END, SDLK_END, 0, GameKey, ext(0x4F)},
        {"page up", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, GameKey, ext(0x49)},
        {"page down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, GameKey, ext(0x51)},
        {"insert", SDL_SCANCODE_INSERT, SDLK_INSERT, 0, GameKey, ext(0x52)},
        {"delete", SDL_SCANCODE_DELETE, SDLK_DELETE, 0, GameKey, ext(0x53)},
        {"F1", SDL_SCANCODE_F1, SDLK_F1, 0, GameKey, ext(0x3B)},
        {"F10", SDL_SCANCODE_F10, SDLK_F10, 0, GameKey, ext(0x44)},
        {"keypad 8, Num Lock off", SDL_SCANCODE_KP_8, SDLK_KP_8, 0, GameKey, ext('H')},
        {"keypad 2, Num Lock off", SDL_SCANCODE_KP_2, SDLK_KP_2, 0, GameKey, ext('P')},
        {"keypad 4, Num Lock off", SDL_SCANCODE_KP_4, SDLK_KP_4, 0, GameKey, ext('K')},
        {"keypad 6, Num Lock off", SDL_SCANCODE_KP_6, SDLK_KP_6, 0, GameKey, ext('M')},
        {"keypad 7, Num Lock off", SDL_SCANCODE_KP_7, SDLK_KP_7, 0, GameKey, ext(0x47)},
        {"keypad 3, Num Lock off", SDL_SCANCODE_KP_3, SDLK_KP_3, 0, GameKey, ext(0x51)},
        {"keypad 0, Num Lock off", SDL_SCANCODE_KP_0, SDLK_KP_0, 0, GameKey, ext(0x52)},
        {"keypad ., Num Lock off", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, GameKey, ext(0x53)},
        {"keypad 5, Num Lock off", SDL_SCANCODE_KP_5, SDLK_KP_5, 0, None, {}},
        {"keypad 2, Num Lock on: its text", SDL_SCANCODE_KP_2, SDLK_KP_2, KMOD_NUM, None, {}},
        {"enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, GameKey, "\r"},
        {"keypad enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, GameKey, "\r"},
        {"escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, GameKey, "\x1b"},
        {"backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, GameKey, "\b"},
        {"tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, GameKey, "\t"},
        {"ctrl+c", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, GameKey, "\x03"},
        {"ctrl+a", SDL_SCANCODE_A, SDLK_a, KMOD_RCTRL, GameKey, "\x01"},
        // The layout decides which letter a key is: the French A key is at the Q place.
        {"ctrl+a on azerty", SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL, GameKey, "\x01"},
        {"ctrl+z", SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL, GameKey, "\x1a"},
        {"a letter: its text", SDL_SCANCODE_Q, SDLK_q, 0, None, {}},
        {"a digit: its text", SDL_SCANCODE_1, SDLK_1, KMOD_NUM, None, {}},
        {"alt+enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, ToggleFullscreen, {}},
        {"altgr+enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RALT, ToggleFullscreen, {}},
        {"alt+keypad enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_LALT, ToggleFullscreen, {}},
        {"F11", SDL_SCANCODE_F11, SDLK_F11, 0, ToggleFullscreen, {}},
        {"a lone modifier", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, None, {}},
    };
    for (const KeyDownCase& c : cases) {
        // A new reader for each case keeps what one key-down leaves behind from reaching the next
        // case.
        WindowKeyReader reader;
        KeyMeaning key = reader.keyDown(c.scancode, c.keycode, c.modifiers);
        EXPECT_EQ(key.action, c.action) << c.name;
        EXPECT_EQ(key.text, c.text) << c.name;
    }
}

TEST(WindowKeys, TextInputGivesCodePage437Characters) {
    WindowKeyReader reader;
    EXPECT_EQ(reader.textInput("q"), std::vector<Text>{"q"});
    // The parentheses are needed: the preprocessor splits macro arguments at commas inside bare
    // braces.
    EXPECT_EQ(reader.textInput("Q1 ~"), (std::vector<Text>{"Q", "1", " ", "~"}));
    EXPECT_EQ(reader.textInput("\xc3\xa9"), std::vector<Text>{"\x82"});  // é
    EXPECT_EQ(reader.textInput("\xc2\xa3"), std::vector<Text>{"\x9c"});  // £
    EXPECT_EQ(reader.textInput("\xe2\x82\xac"), std::vector<Text>{});    // € has no code
    // The literal is split because a hex escape takes every hex digit after it: written as one,
    // the a would join \x80.
    EXPECT_EQ(reader.textInput("\xf0\x9f\x98\x80"
                               "a"),
              std::vector<Text>{"a"});  // emoji
    // 0xC3 opens a two-byte UTF-8 sequence, but a is no continuation byte. Only the broken lead
    // byte is lost; the a must survive.
    EXPECT_EQ(reader.textInput("\xc3"
                               "a"),
              std::vector<Text>{"a"});  // malformed
}

TEST(WindowKeys, TextOfAKeyAlreadyTakenIsDroppedOnce) {
    WindowKeyReader reader;
    // Ctrl+Q gives 17 from the key-down; should text input report "q" too, it is dropped.
    EXPECT_EQ(reader.keyDown(SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL).text, "\x11");
    EXPECT_EQ(reader.textInput("q"), std::vector<Text>{});
    // The next key's text is not affected, nor is text after a key left to text input.
    EXPECT_EQ(reader.keyDown(SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0).text, ext('M'));
    // The right arrow gave text and no text input followed it, so a drop may still be pending.
    // This key-down has to clear it, or the q below would be lost.
    EXPECT_EQ(reader.keyDown(SDL_SCANCODE_Q, SDLK_q, 0).action, KeyAction::None);
    EXPECT_EQ(reader.textInput("q"), std::vector<Text>{"q"});
    EXPECT_EQ(reader.textInput("q"), std::vector<Text>{"q"});  // a repeat without a key-down
}

TEST(WindowKeys, LeftAltWithACharacterTypesNothingButAltGrTypes) {
    WindowKeyReader reader;
    // Both Alt keys give None here, so the action alone can't tell them apart; the difference
    // shows only in the text input that follows.
    EXPECT_EQ(reader.keyDown(SDL_SCANCODE_Q, SDLK_q, KMOD_LALT).action, KeyAction::None);
    EXPECT_EQ(reader.textInput("q"), std::vector<Text>{});
    // AltGr is the right Alt key, which many layouts use to type characters; on a German keyboard
    // AltGr+Q is @.
    EXPECT_EQ(reader.keyDown(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT).action, KeyAction::None);
    EXPECT_EQ(reader.textInput("@"), std::vector<Text>{"@"});
}

}  // namespace
}  // namespace console
