// What the screen services' files share: the screen they write.
#pragma once

#include "console/screen_state.h"

namespace console {

// The screen; only the screen services write it, everyone else reads screenState().
extern ScreenState screen;

}  // namespace console
