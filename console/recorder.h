// A recording of a run: the console tells a recorder what the game takes from the machine, in
// the order it takes it, and the screen after each input, as the run goes.
#pragma once

#include <string_view>

#include "console/frame.h"

namespace console {

class Recorder {
  public:
    virtual ~Recorder() = default;

    // A key as the game took it: one byte, or byte 0 and a scan code. The keys that a point
    // stands for are not told, only the point.
    virtual void key(std::string_view) {}
    // A click or a tap at screen pixel (x, y), as it reaches the game, before it becomes keys.
    virtual void point(int, int) {}
    // The time of day the game read, in hundredths of a second since midnight.
    virtual void timeOfDay(long) {}

    // Whether the recorder is told the screens: they cost a second record of the screen and a
    // comparison after each input.
    virtual bool wantsScreens() const { return false; }
    // The screen before the first input, then after each input (a key, or a point with all
    // the keys it stood for), and at the end of the run if its last input left one untold.
    // `frame.changed` holds exactly the pixels that differ from the screen told before (from a
    // black screen the first time), and is empty when none do.
    virtual void screen(const Frame&) {}
};

// The recorder of the runs from now on, or none; the console does not own it.
void setRecorder(Recorder* recorder);

}  // namespace console
