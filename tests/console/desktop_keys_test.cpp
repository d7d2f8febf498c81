/*
 * Checks the two halves of keyboard input: meaningOf, for keys known by name or held with Ctrl or
 * Alt, and typedKey, for characters. A plain letter means None to the first and is given by the
 * second.
 */
#include "console/desktop_keys.h"

#include <gtest/gtest.h>

#include "console/scan_codes.h"

namespace console {
namespace {

// The two flags in `down` are Ctrl, then Alt; `text` stays empty unless the action is GameKey.
struct MeaningCase {
    const char* name;
    KeyDown down;
    KeyAction action;
    Text text;
};

// What both windows give for a key, whatever their system calls it.
TEST(DesktopKeys, MeaningOfAKeyGoingDown) {
    using enum KeyAction;
    using enum DesktopKey;
    // Ctrl with a letter gives its place in the alphabet: c is 3, z is 26 (0x1a).
    const MeaningCase cases[] = {
        {"up", {Up, 0, false, false}, GameKey, extendedKey(ScanUp)},
        {"ctrl+delete", {Delete, 0, true, false}, GameKey, extendedKey(ScanDelete)},
        {"F1", {F1, 0, false, false}, GameKey, extendedKey(ScanF1)},
        {"F10", {F10, 0, false, false}, GameKey, extendedKey(ScanF1 + 9)},
        {"F12", {F12, 0, false, false}, GameKey, extendedKey(ScanF12)},
        {"F11", {F11, 0, false, false}, ToggleFullscreen, {}},
        {"alt+enter", {Enter, 0, false, true}, ToggleFullscreen, {}},
        {"ctrl+enter", {Enter, 0, true, false}, GameKey, "\r"},
        {"escape", {Escape, 0, false, false}, GameKey, "\x1b"},
        {"backspace", {Backspace, 0, false, false}, GameKey, "\b"},
        {"tab", {Tab, 0, false, false}, GameKey, "\t"},
        {"ctrl+c", {Other, 'c', true, false}, GameKey, "\x03"},
        {"ctrl+z", {Other, 'z', true, false}, GameKey, "\x1a"},
        {"a letter: its character", {Other, 'q', false, false}, None, {}},
        {"alt+letter", {Other, 'q', false, true}, None, {}},
        {"ctrl with a key of no letter", {Other, 0, true, false}, None, {}},
    };
    for (const MeaningCase& c : cases) {
        KeyMeaning meaning = meaningOf(c.down);
        EXPECT_EQ(meaning.action, c.action) << c.name;
        EXPECT_EQ(meaning.text, c.text) << c.name;
    }
}

TEST(DesktopKeys, TypedCharactersArePrintableCodePage437) {
    EXPECT_EQ(typedKey(U'q'), "q");
    EXPECT_EQ(typedKey(U' '), " ");
    EXPECT_EQ(typedKey(U'~'), "~");
    EXPECT_EQ(typedKey(U'é'), "\x82");
    EXPECT_EQ(typedKey(U'£'), "\x9c");
    // Enter, Escape and Ctrl+C already come from meaningOf with these codes, so taking them here
    // too could give one press twice; the last two have no place in code page 437.
    for (char32_t none : {U'\r', U'\x1b', U'\x03', U'\x7f', U'€', U'\U0001F600'}) {
        EXPECT_EQ(typedKey(none), std::nullopt) << static_cast<unsigned>(none);
    }
}

}  // namespace
}  // namespace console
