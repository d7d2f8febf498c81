// Starting SDL's video on a real graphical display, for the desktop window.
#pragma once

namespace console {

// Starts SDL's video. False, with SDL stopped again, when it fails or when SDL could only fall
// back to a driver that shows nothing (offscreen, dummy) without the user having asked for it.
bool startVideo();

// Stops what startVideo started.
void stopVideo();

}  // namespace console
