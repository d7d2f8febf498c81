// Starting SDL's video on a real graphical display, for the desktop window.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "console/picture_layout.h"

namespace console {

// Starts SDL's video. False, with SDL stopped again, when it fails or when SDL could only fall
// back to a driver that shows nothing (offscreen, dummy) without the user having asked for it.
// On X11 a lost display then ends the process at once: one line on standard error, status 1,
// and no call into SDL or X on the dead connection.
bool startVideo();

// The file descriptor of the X connection behind the window with this SDL window id, which
// poll can wait on; -1 when the window is not on X11.
int displayConnection(std::uint32_t windowId);

// Whether the window manager holds the window with this SDL window id in fullscreen, as it
// says on X11 (_NET_WM_STATE): a window manager can put a window in or out of fullscreen by
// itself, and SDL 2 does not follow it. Nullopt where there is no window manager to ask (no
// X11, or none running).
std::optional<bool> managerFullscreen(std::uint32_t windowId);

// The width and height that the window manager's frame adds to the window with this SDL window
// id, asked of it before the window is shown (_NET_REQUEST_FRAME_EXTENTS on X11) and awaited up
// to `limit`; zero where there is no window manager to ask, or no answer.
PixelSize frameSize(std::uint32_t windowId, std::chrono::milliseconds limit);

// Makes the window with this SDL window id a main window of its own, not one transient for the
// root window, as SDL 2 marks it on X11 (WM_TRANSIENT_FOR): tiling window managers (bspwm, dwm,
// herbstluftwm) float such a window, and some do not focus it. Before the window is shown,
// since a window manager reads it when the window is mapped.
void dropTransientFor(std::uint32_t windowId);

// Stops what startVideo started.
void stopVideo();

}  // namespace console
