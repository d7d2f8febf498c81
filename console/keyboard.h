// The keyboard poll, and how a point on the screen becomes keys.
#pragma once

#include <vector>

#include "console/text.h"

namespace console {

// The oldest waiting key at once, never waiting for one: empty when none waits, one byte for a
// key with a character, byte 0 and the BIOS scan code for a key without one.
Text pollKey();

// Drops every key already typed (the fatal-error report) and forgets a past end of input.
void resetKeyboard();

// A click or a tap at screen pixel (x, y) does what these keys would do. The game knows which,
// so it names the translator; without one a point gives no key.
using PointKeys = std::vector<Text> (*)(int x, int y);
void setPointKeys(PointKeys translate);

// The keys a point at (x, y) would give if it came now: what a presenter offers as a control.
std::vector<Text> pointKeysAt(int x, int y);

}  // namespace console
