// What the screen services' files share: the screen they write.
#pragma once

#include "console/screen_state.h"

namespace console {

// The screen; only the screen services write it, everyone else reads screenState().
extern ScreenState screen;

// The services painted in `area`: a frame handed out later compares it with the one before.
void notePainted(const Rect& area);

}  // namespace console
