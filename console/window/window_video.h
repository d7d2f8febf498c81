// Starting SDL's video on a real graphical display, for the desktop window.
#pragma once

#include <cstdint>

namespace console {

// Starts SDL's video. False, with SDL stopped again, when it fails or when SDL could only fall
// back to a driver that shows nothing (offscreen, dummy) without the user having asked for it.
// On X11 a lost display then ends the process at once: one line on standard error, status 1,
// and no call into SDL or X on the dead connection.
bool startVideo();

// The file descriptor of the X connection behind the window with this SDL window id, which
// poll can wait on; -1 when the window is not on X11.
int displayConnection(std::uint32_t windowId);

// Stops what startVideo started.
void stopVideo();

}  // namespace console
