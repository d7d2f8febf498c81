// The boundary between the console and whatever shows the screen to a person.
//
// A presenter receives the screen (console/frame.h) and delivers keys. It knows nothing of the
// game; the console knows nothing of how the screen is shown.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "console/frame.h"

namespace console {

// Where a presenter puts the keys it reads. A key text is one byte, or byte 0 and a scan code.
class KeySink {
  public:
    virtual ~KeySink() = default;
    virtual void key(std::string_view keyText) = 0;
    // A click or a tap at screen pixel (x, y); the console turns it into the keys it stands for,
    // in order with the keys around it.
    virtual void point(int x, int y) = 0;
    // No more keys will ever come (standard input ended): the run ends as endProgram does.
    virtual void endOfInput() = 0;
};

// How a run ended.
struct RunOutcome {
    bool keysRanOut = false;  // a key script ran out, not an end of the program
    int status = 0;           // exit status of the program's end
    std::string error;        // the fatal error's one-line message, if any
};

class Presenter {
  public:
    virtual ~Presenter() = default;

    // Called by pollKey when no key is queued, and by the end-of-run report. Show `frame` if it
    // is not already on display, then move whatever input is pending into `keys`. With `mayWait`
    // an interactive presenter sleeps until some event arrives; without it it returns at once.
    virtual void pump(const Frame& frame, KeySink& keys, bool mayWait) = 0;

    // The run is ending: put the display back as it was found.
    virtual void restore() = 0;

    // Whether a person is at the keyboard and the screen (not redirected input or output);
    // decides the "Hit any key" part of a fatal-error report.
    virtual bool interactive() const { return false; }

    // A short pause during which the screen stays as it is.
    virtual void sleepFor(std::chrono::milliseconds duration);

    // The run is over (the display is already restored). By default this unwinds to
    // runProgram, which returns `outcome`; a presenter that cannot unwind ends the run its own
    // way.
    [[noreturn]] virtual void endRun(RunOutcome outcome);
};

// The presenter that the console talks to; the console owns it. Without one, nothing is shown
// and the run ends at its first wait for a key.
void setPresenter(std::unique_ptr<Presenter> presenter);
Presenter& presenter();

}  // namespace console
