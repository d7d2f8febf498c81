// Where the core tells the recorder (console/recorder.h) what happens, as it happens.
#pragma once

#include <string_view>

namespace console {

// An input reaches the game: the screen the inputs before it left is told first, if it wasn't.
void recordKey(std::string_view keyText);
void recordPoint(int x, int y);
void recordTimeOfDay(long hundredths);
// The game waits for input, or its run ends: the screen its last input left, if not yet told.
void recordScreenIfDue();
// A new run begins, from a black screen.
void resetRecording();

}  // namespace console
