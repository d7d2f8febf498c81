// The keyboard poll.
#pragma once

#include "console/text.h"

namespace console {

// The oldest waiting key at once, never waiting for one: empty when none waits, one byte for a
// key with a character, byte 0 and the BIOS scan code for a key without one.
Text pollKey();

// Drops every key already typed (the fatal-error report) and forgets a past end of input.
void resetKeyboard();

}  // namespace console
