#include "console/window/window_video.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <string>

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
    sdl.QuitSubSystem(SDL_INIT_VIDEO);
    sdl.Quit();
}

}  // namespace console
