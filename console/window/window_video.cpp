#include "console/window/window_video.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/window/window_sdl.h"

namespace console {

namespace {

std::string lowerCase(const char* text) {
    std::string lower = text ? text : "";
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// Whether the user named `driver` in SDL's own driver setting (a comma-separated list).
bool askedFor(const std::string& driver) {
    std::string asked = lowerCase(sdl.GetHint(SDL_HINT_VIDEODRIVER));
    std::size_t start = 0;
    while (start <= asked.size()) {
        std::size_t end = asked.find(',', start);
        if (end == std::string::npos) {
            end = asked.size();
        }
        if (asked.compare(start, end - start, driver) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// SDL's drivers report a missing display on standard error while probing (libwayland does);
// a missing display is an ordinary start here, and the terminal may be the next presenter.
class QuietStderr {
  public:
    QuietStderr() {
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            saved_ = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
            if (saved_ >= 0) {
                ::dup2(null, 2);
            }
            ::close(null);
        }
    }
    ~QuietStderr() {
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

// Xlib's default ends the process with exit(), and what runs at exit (the presenter's
// destructor among it) would then call into SDL and X on the dead connection; with an OpenGL
// renderer that spins for ever. Nothing is restored: the display is gone.
int displayLost(Display* display) {
    char line[256];
    int length =
        std::snprintf(line, sizeof line, "quorbel: lost the connection to the display %s\n",
                      display ? DisplayString(display) : "");
    if (length > 0) {
        [[maybe_unused]] ssize_t written =
            ::write(2, line, std::min<std::size_t>(std::size_t(length), sizeof line - 1));
    }
    ::_exit(1);
}

// After SDL's video start: SDL's X11 driver sets a handler of its own.
void handleDisplayLoss() {
    void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) {
        return;
    }
    using SetHandler = XIOErrorHandler (*)(XIOErrorHandler);
    if (auto setHandler = reinterpret_cast<SetHandler>(::dlsym(x11, "XSetIOErrorHandler"))) {
        setHandler(displayLost);
    }
    ::dlclose(x11);  // SDL holds it as long as it uses it
}

#if defined(__SANITIZE_ADDRESS__)
#define QUORBEL_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORBEL_LEAK_CHECKED 1
#endif
#endif

#ifdef QUORBEL_LEAK_CHECKED
// Mesa's OpenGL driver (a *_dri.so, swrast_dri.so under Xvfb) keeps a few blocks from its own
// globals, and SDL's video stop unloads it before LeakSanitizer looks at the end of the run:
// with the globals gone the blocks look leaked, from a module it can no longer name. Kept
// loaded, they are seen as what they are.
void keepGlDriversLoaded() {
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.ends_with("_dri.so")) {
                ::dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}
#else
void keepGlDriversLoaded() {}
#endif

}  // namespace

bool startVideo() {
    {
        QuietStderr quiet;
        if (sdl.InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return false;
        }
    }
    std::string driver = lowerCase(sdl.GetCurrentVideoDriver());
    if ((driver == "offscreen" || driver == "dummy") && !askedFor(driver)) {
        stopVideo();
        return false;
    }
    if (driver == "x11") {
        handleDisplayLoss();
    }
    return true;
}

int displayConnection(std::uint32_t windowId) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* window = sdl.GetWindowFromID(windowId);
    if (!window || !sdl.GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return -1;
    }
    return ConnectionNumber(info.info.x11.display);
}

void stopVideo() {
    keepGlDriversLoaded();
    sdl.QuitSubSystem(SDL_INIT_VIDEO);
    sdl.Quit();
}

}  // namespace console
