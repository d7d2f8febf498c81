// What the screen services' files share: the screen they write.
#pragma once

#include "console/screen_state.h"

namespace console {

// The screen; only the screen services write it, everyone else reads screenState().
extern ScreenState screen;

// The services painted in `area`: a frame handed out later compares it with the one before.
void notePainted(const Rect& area);

// Whether a recorder is told the screens: it then has a record of its own of the screen it was
// told last, which takeRecordedFrame compares the screen with (the frame's changed rectangle)
// and brings up to date.
void recordScreens(bool record);
Frame takeRecordedFrame();

}  // namespace console
