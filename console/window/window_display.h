// Whether SDL could find a graphical display here, decided without loading SDL.
#pragma once

#include <functional>
#include <string>

namespace console {

// Looks up one environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// False only when none of SDL's video drivers could show anything but its offscreen or dummy
// driver (no X display named, no Wayland socket, no DRM card, no driver asked for), so that
// SDL need not be loaded just to find that out. Errs towards true: SDL then decides.
bool displayMayExist(const EnvironmentLookup& environment, const std::string& driDirectory);

// The same for this process: its environment and /dev/dri/.
bool displayMayExist();

}  // namespace console
