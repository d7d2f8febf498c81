// The end of a run: the normal end, fatal run-time errors, and running the program in process.
#pragma once

#include <string>

namespace console {

// Puts the display back as it was found and ends the run with exit status 0.
[[noreturn]] void endProgram();

// Reports `message` on the screen as "MESSAGE in module MODULE at address 0001:OFFSET", waits
// for a key when a person is at the keyboard, restores the display, repeats the message on
// standard error and ends the run with exit status 1.
[[noreturn]] void fatalError(const char* message, const char* module, unsigned offset);

// Tools: end the run here and leave the screen as it stands (a key script ran out).
[[noreturn]] void stopRun();

struct RunOutcome {
    bool stopped = false;  // stopRun, not an end of the program
    int status = 0;        // exit status of the program's end
    std::string error;     // the fatal error's one-line message, if any
};

// Runs `entry` on the current presenter from a fresh screen and keyboard until the run ends.
RunOutcome runProgram(void (*entry)());

}  // namespace console
