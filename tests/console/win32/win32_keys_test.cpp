/*
 * Checks the two halves of Windows keyboard input against fixed tables: keyDown, which turns a
 * virtual key with its Ctrl and Alt state into an action and a text, and characterKey, which turns
 * a character unit into a code page 437 text. A key press must yield a text from one half at most,
 * so the keys that one table leaves to the other matter as much as those it translates.
 */
#include "console/win32/win32_keys.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "console/scan_codes.h"

namespace console {
namespace {

struct KeyCase {
    unsigned virtualKey;
    bool ctrl;
    bool alt;
    KeyAction action;
    Text text;
};

// The same key texts as the Linux window gives for the same keys.
TEST(Win32Keys, KeyDownTable) {
    // Ctrl with a letter gives the letter's code less 0x40: C is 0x43 and gives 3, Z is 0x5A and
    // gives 0x1A. Ctrl+Alt+E must not take that path, or AltGr characters would turn into control
    // codes. Ctrl+Right is the same as Right, and Enter toggles the full screen only with Alt.
    const KeyCase cases[] = {
        {VK_UP, false, false, KeyAction::GameKey, extendedKey(ScanUp)},
        {VK_DOWN, false, false, KeyAction::GameKey, extendedKey(ScanDown)},
        {VK_LEFT, false, false, KeyAction::GameKey, extendedKey(ScanLeft)},
        {VK_RIGHT, true, false, KeyAction::GameKey, extendedKey(ScanRight)},
        {VK_HOME, false, false, KeyAction::GameKey, extendedKey(ScanHome)},
        {VK_END, false, false, KeyAction::GameKey, extendedKey(ScanEnd)},
        {VK_PRIOR, false, false, KeyAction::GameKey, extendedKey(ScanPgUp)},
        {VK_NEXT, false, false, KeyAction::GameKey, extendedKey(ScanPgDn)},
        {VK_INSERT, false, false, KeyAction::GameKey, extendedKey(ScanInsert)},
        {VK_DELETE, false, false, KeyAction::GameKey, extendedKey(ScanDelete)},
        {VK_F1, false, false, KeyAction::GameKey, extendedKey(ScanF1)},
        {VK_F10, false, false, KeyAction::GameKey, extendedKey(ScanF1 + 9)},
        {VK_F12, false, false, KeyAction::GameKey, extendedKey(ScanF12)},
        {VK_RETURN, false, false, KeyAction::GameKey, "\r"},
        {VK_ESCAPE, false, false, KeyAction::GameKey, "\x1b"},
        {VK_BACK, false, false, KeyAction::GameKey, "\b"},
        {VK_TAB, false, false, KeyAction::GameKey, "\t"},
        {'C', true, false, KeyAction::GameKey, "\x03"},
        {'Z', true, false, KeyAction::GameKey, "\x1a"},
        // Keys with a character wait for WM_CHAR; AltGr (Ctrl+Alt) types one there.
        {'Q', false, false, KeyAction::None, ""},
        {'1', false, false, KeyAction::None, ""},
        {'E', true, true, KeyAction::None, ""},
        {VK_SHIFT, false, false, KeyAction::None, ""},
        // The window's own controls.
        {VK_F11, false, false, KeyAction::ToggleFullscreen, ""},
        {VK_RETURN, false, true, KeyAction::ToggleFullscreen, ""},
    };
    for (const KeyCase& c : cases) {
        KeyMeaning key = keyDown(c.virtualKey, c.ctrl, c.alt);
        EXPECT_EQ(key.action, c.action) << "virtual key " << c.virtualKey;
        // Compared for the other actions too: a key that is no game key must leave the text empty.
        EXPECT_EQ(key.text, c.text) << "virtual key " << c.virtualKey;
    }
}

TEST(Win32Keys, CharactersAsCodePage437) {
    EXPECT_EQ(characterKey('q'), "q");
    EXPECT_EQ(characterKey(' '), " ");
    EXPECT_EQ(characterKey('~'), "~");
    EXPECT_EQ(characterKey(0x00E1), "\xA0");  // á
    EXPECT_EQ(characterKey(0x00A3), "\x9C");  // £
    // Control characters came from their key-down; DEL, halves of a pair and characters
    // beyond code page 437 are no key.
    for (unsigned unit : {0x0Du, 0x1Bu, 0x03u, 0x08u, 0x7Fu, 0xD83Du, 0xDE00u, 0x20ACu}) {
        // Windows sends Enter as a key-down and again as character 0x0D; if both gave a text, one
        // press would count twice. 0xD83D and 0xDE00 are two halves of one character that arrive
        // as separate units.
        EXPECT_EQ(characterKey(unit), std::nullopt) << "unit " << unit;
    }
}

}  // namespace
}  // namespace console
