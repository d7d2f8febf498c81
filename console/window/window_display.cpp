#include "console/window/window_display.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

namespace console {

namespace {

// SDL's KMSDRM driver looks for a device named card<N> there.
bool hasDrmCard(const std::string& driDirectory) {
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(driDirectory.c_str()), ::closedir);
    if (!folder) {
        return false;
    }
    while (const dirent* entry = ::readdir(folder.get())) {
        std::string_view name = entry->d_name;
        if (name.size() > 4 && name.starts_with("card")) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool displayMayExist(const EnvironmentLookup& environment, const std::string& driDirectory) {
    // The user's choice of driver (SDL's hint from the environment), X11 (Xlib needs DISPLAY),
    // Wayland (libwayland takes a socket, a display name, or wayland-0 in the runtime folder).
    for (const char* name :
         {"SDL_VIDEODRIVER", "SDL_VIDEO_DRIVER", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"}) {
        if (environment(name)) {
            return true;
        }
    }
    if (const char* runtime = environment("XDG_RUNTIME_DIR")) {
        struct stat found {};
        if (::stat((std::string(runtime) + "/wayland-0").c_str(), &found) == 0) {
            return true;
        }
    }
    return hasDrmCard(driDirectory);
}

bool displayMayExist() {
    return displayMayExist([](const char* name) { return std::getenv(name); }, "/dev/dri/");
}

}  // namespace console
