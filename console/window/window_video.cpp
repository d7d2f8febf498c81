#include "console/window/window_video.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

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

namespace {

// The few Xlib calls made besides SDL's, on SDL's own connection, for a window on X11.
struct X11Window {
    Display* display = nullptr;
    Window window = 0;
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) getProperty = nullptr;
    decltype(&XSendEvent) sendEvent = nullptr;
    decltype(&XFlush) flush = nullptr;
    decltype(&XFree) freeData = nullptr;
    decltype(&XDeleteProperty) deleteProperty = nullptr;

    // The 32-bit values of a window's property (none when it is not there).
    std::vector<unsigned long> property(Window of, const char* name, Atom type) const {
        std::vector<unsigned long> values;
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (getProperty(display, of, internAtom(display, name, False), 0, 64, False, type,
                        &actualType, &format, &count, &after, &data) == Success &&
            data && format == 32) {
            auto* longs = reinterpret_cast<const unsigned long*>(data);
            values.assign(longs, longs + count);
        }
        if (data) {
            freeData(data);
        }
        return values;
    }

    // Whether a window manager runs that says it does `what` (one of its _NET_SUPPORTED).
    bool managerSupports(const char* what) const {
        Window root = DefaultRootWindow(display);
        if (property(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty()) {
            return false;
        }
        std::vector<unsigned long> supported = property(root, "_NET_SUPPORTED", XA_ATOM);
        Atom atom = internAtom(display, what, False);
        return std::find(supported.begin(), supported.end(), atom) != supported.end();
    }
};

std::optional<X11Window> x11Window(std::uint32_t windowId) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* window = sdl.GetWindowFromID(windowId);
    if (!window || !sdl.GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) {
        return std::nullopt;
    }
    X11Window found{info.info.x11.display, info.info.x11.window};
    found.internAtom = reinterpret_cast<decltype(&XInternAtom)>(::dlsym(x11, "XInternAtom"));
    found.getProperty =
        reinterpret_cast<decltype(&XGetWindowProperty)>(::dlsym(x11, "XGetWindowProperty"));
    found.sendEvent = reinterpret_cast<decltype(&XSendEvent)>(::dlsym(x11, "XSendEvent"));
    found.flush = reinterpret_cast<decltype(&XFlush)>(::dlsym(x11, "XFlush"));
    found.freeData = reinterpret_cast<decltype(&XFree)>(::dlsym(x11, "XFree"));
    found.deleteProperty =
        reinterpret_cast<decltype(&XDeleteProperty)>(::dlsym(x11, "XDeleteProperty"));
    ::dlclose(x11);  // SDL holds it as long as it uses it
    if (!found.internAtom || !found.getProperty || !found.sendEvent || !found.flush ||
        !found.freeData || !found.deleteProperty) {
        return std::nullopt;
    }
    return found;
}

}  // namespace

std::optional<bool> managerFullscreen(std::uint32_t windowId) {
    std::optional<X11Window> x11 = x11Window(windowId);
    if (!x11 || !x11->managerSupports("_NET_WM_STATE_FULLSCREEN")) {
        return std::nullopt;  // no window manager to hold it; SDL itself knows
    }
    // A window manager leaves the property out when the window has no state at all.
    Atom fullscreen = x11->internAtom(x11->display, "_NET_WM_STATE_FULLSCREEN", False);
    std::vector<unsigned long> states = x11->property(x11->window, "_NET_WM_STATE", XA_ATOM);
    return std::find(states.begin(), states.end(), fullscreen) != states.end();
}

PixelSize frameSize(std::uint32_t windowId, std::chrono::milliseconds limit) {
    std::optional<X11Window> x11 = x11Window(windowId);
    if (!x11 || !x11->managerSupports("_NET_REQUEST_FRAME_EXTENTS")) {
        return {};
    }
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = x11->window;
    request.xclient.message_type =
        x11->internAtom(x11->display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    x11->sendEvent(x11->display, DefaultRootWindow(x11->display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &request);
    x11->flush(x11->display);
    // The window manager answers by setting the property, whose change wakes the wait (SDL
    // asks for the window's property changes); the events read meanwhile stay queued for SDL.
    auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::vector<unsigned long> extents =
            x11->property(x11->window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        if (extents.size() == 4) {  // left, right, top, bottom
            return {int(extents[0] + extents[1]), int(extents[2] + extents[3])};
        }
        auto left =
            std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return {};
        }
        // In short steps: Xlib may have read the change's event along with a reply.
        pollfd watch{ConnectionNumber(x11->display), POLLIN, 0};
        ::poll(&watch, 1, int(std::min<std::chrono::milliseconds::rep>(left.count(), 10)));
    }
}

void dropTransientFor(std::uint32_t windowId) {
    if (std::optional<X11Window> x11 = x11Window(windowId)) {
        x11->deleteProperty(x11->display, x11->window, XA_WM_TRANSIENT_FOR);
        x11->flush(x11->display);
    }
}

void stopVideo() {
    keepGlDriversLoaded();
    sdl.QuitSubSystem(SDL_INIT_VIDEO);
    sdl.Quit();
}

}  // namespace console
