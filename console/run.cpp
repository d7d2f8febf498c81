#include "console/run.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/keyboard.h"
#include "console/presenter_calls.h"
#include "console/private/key_queue.h"
#include "console/private/recording.h"
#include "console/screen.h"
#include "console/screen_state.h"

namespace console {

namespace {

// Thrown by the default end of a run, caught by runProgram.
struct RunEnd {
    RunOutcome outcome;
};

// Waits for one key after dropping those already typed; an end of input also ends the wait.
void awaitOneKey() {
    KeyQueue& queue = keyQueue();
    pumpPresenter(takeFrame(), queue, false);
    queue.clear();
    while (!queue.keyReady() && !queue.ended()) {
        pumpPresenter(takeFrame(), queue, true);
    }
}

bool reportingFatal = false;

[[noreturn]] void finish(RunOutcome outcome) {
    recordScreenIfDue();
    endPresenterRun(std::move(outcome));
}

}  // namespace

void Presenter::endRun(RunOutcome outcome) {
    throw RunEnd{std::move(outcome)};
}

void endProgram() {
    restorePresenter();
    finish(RunOutcome{false, 0, {}});
}

void endRunKeysRanOut() {
    finish(RunOutcome{true, 0, {}});
}

void fatalError(const char* message, const char* module, unsigned offset) {
    char place[16];
    std::snprintf(place, sizeof place, "0001:%04X", offset & 0xFFFFu);
    std::string line = std::string(message) + " in module " + module + " at address " + place;
    if (!reportingFatal) {  // a fault inside the report itself must not report again
        reportingFatal = true;
        printText("");
        printText(line);
        if (presenterIsInteractive()) {
            printText("");
            printText("Hit any key to return to system", NoLineEnd);
            pumpPresenter(takeFrame(), keyQueue(), false);
            presenterSleepFor(std::chrono::milliseconds(500));
            awaitOneKey();
            printText("");
        }
        pumpPresenter(takeFrame(), keyQueue(), false);
    }
    restorePresenter();
    std::fprintf(stderr, "%s\n", line.c_str());
    finish(RunOutcome{false, 1, line});
}

RunOutcome runProgram(void (*entry)()) {
    resetScreen();
    resetKeyboard();
    resetRecording();
    reportingFatal = false;
    try {
        entry();
    } catch (RunEnd& end) {
        return end.outcome;
    }
    // The program's entry never returns; if it does, the run ends as endProgram would.
    restorePresenter();
    return RunOutcome{};
}

}  // namespace console
