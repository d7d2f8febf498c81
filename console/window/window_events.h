// What the window's events mean: keys for the game, the window's own controls, and what the
// picture must do again.
#pragma once

#include "console/presenter.h"
#include "console/window/window_state.h"

union SDL_Event;

namespace console {

// Game keys and clicks on the picture go to `keys`; closing the window (or SIGTERM, SIGINT)
// ends the program.
void handleEvent(const SDL_Event& event, WindowState& state, KeySink& keys);

}  // namespace console
