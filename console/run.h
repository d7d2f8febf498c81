// The end of a run: the normal end, fatal run-time errors, and running the program in process.
#pragma once

#include "console/presenter.h"

namespace console {

// Puts the display back as it was found and ends the run with exit status 0.
[[noreturn]] void endProgram();

// Reports `message` on the screen as "MESSAGE in module MODULE at address 0001:OFFSET", waits
// for a key when a person is at the keyboard, restores the display, repeats the message on
// standard error and ends the run with exit status 1.
[[noreturn]] void fatalError(const char* message, const char* module, unsigned offset);

// Tools: a key script ran out. The run ends here and leaves the screen as it stands.
[[noreturn]] void endRunKeysRanOut();

// Runs `entry` on the current presenter from a fresh screen and keyboard until the run ends.
RunOutcome runProgram(void (*entry)());

}  // namespace console
