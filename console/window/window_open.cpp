// Opening the desktop window: SDL loaded and started (on a display that answers), the window
// and its picture, standard input read on a thread of its own when it is a stream of keys, and
// SIGTERM and SIGINT taken care of from the start.
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "console/picture_layout.h"
#include "console/program_icon.h"
#include "console/program_id.h"
#include "console/stdin_keys.h"
#include "console/window/display_probe.h"
#include "console/window/person_at_window.h"
#include "console/window/start_bound.h"
#include "console/window/window_display.h"
#include "console/window/window_presenter.h"
#include "console/window/window_sdl.h"
#include "console/window/window_state.h"
#include "console/window/window_video.h"

namespace console {

namespace {

// The program's icon, if it has one, in the title bar and the task bar (_NET_WM_ICON on X11).
void setIcon(SDL_Window* window) {
    const IconPicture& icon = programIcon();
    if (icon.pixels.empty()) {
        return;
    }
    // SDL only reads the pixels (it copies them into the window's property).
    SDL_Surface* surface = sdl.CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(icon.pixels.data()), icon.width, icon.height, 32, icon.width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
        sdl.SetWindowIcon(window, surface);
        sdl.FreeSurface(surface);
    }
}

// The window's class (X11) and app_id (Wayland), which SDL reads from its environment when its
// video starts: the program's id, by which the desktop matches the window to its launcher. One
// the user set stays.
void nameWindowClass() {
    std::string id(programId());
    if (id.empty()) {
        return;
    }
    ::setenv("SDL_VIDEO_X11_WMCLASS", id.c_str(), 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", id.c_str(), 0);
}

bool onWayland() {
    const char* driver = sdl.GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "wayland") == 0;
}

// Where the video driver has a framebuffer of its own (X11's is plain memory sent with XShm),
// that one, not a texture that SDL would otherwise put behind it with an OpenGL renderer. Other
// drivers (Wayland) have none, and SDL then makes the framebuffer a renderer's texture itself.
// SDL_FRAMEBUFFER_ACCELERATION, if the user set it, still wins.
void keepFramebufferPlain() {
    const char* driver = sdl.GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "offscreen") == 0)) {
        sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
}

// A window manager that answers a request for its frame's size does so at once.
constexpr std::chrono::milliseconds FrameLimit{200};

// The window and its picture; false (and the window destroyed) if either fails.
bool openWindow(WindowState& state) {
    // The work area the window manager leaves to windows (the whole display without one).
    SDL_Rect usable{0, 0, 0, 0};
    if (sdl.GetDisplayUsableBounds(0, &usable) != 0) {
        usable = SDL_Rect{0, 0, ScreenWidth, ScreenHeight};
    }
    PixelSize workArea{usable.w, usable.h};
    int scale = openingScale(workArea, {});
    // Hidden until its framebuffer exists: SDL may make a renderer for it, which can re-create
    // the window.
    state.window = sdl.CreateWindow(
        "Quorbel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScreenWidth * scale,
        ScreenHeight * scale, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (state.window) {
        // With the window manager's frame around it, the window must still fit.
        int framed = openingScale(workArea, frameSize(sdl.GetWindowID(state.window), FrameLimit));
        if (framed != scale) {
            sdl.SetWindowSize(state.window, ScreenWidth * framed, ScreenHeight * framed);
            sdl.SetWindowPosition(state.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        state.picture = openPicture(state.window);
    }
    if (!state.picture) {
        if (state.window) {
            sdl.DestroyWindow(state.window);
            state.window = nullptr;
        }
        return false;
    }
    // Smaller, the picture would be shrunk and lose the board's lines: a window manager holds
    // the minimum, or (a tiling one) gives a smaller window all the same, where the picture is
    // shrunk whole. On Wayland SDL 2 would hold it itself against the compositor, drawing a
    // 640-pixel picture into a narrower tile, which the compositor cuts; so there the window
    // has none. Before the window is shown: on X11 SDL also moves and resizes the window to
    // the geometry it last knew, which would undo a move or resize made since.
    if (!onWayland()) {
        sdl.SetWindowMinimumSize(state.window, ScreenWidth, ScreenHeight);
    }
    setIcon(state.window);
    dropTransientFor(sdl.GetWindowID(state.window));
    sdl.ShowWindow(state.window);  // text input is on from SDL's start
    return true;
}

// Wakes the presenter's sleep from another thread: through the pipe where the presenter polls
// the X connection, with an SDL event where it waits in SDL_WaitEvent.
std::function<void()> wakeUp(const WindowState& state) {
    int wakeFd = state.wakePipe[1];
    bool pushEvent = state.displayFd < 0;
    std::uint32_t wakeEvent = pushEvent ? sdl.RegisterEvents(1) : 0;
    return [wakeFd, pushEvent, wakeEvent] {
        char wake = 0;
        [[maybe_unused]] ssize_t written = ::write(wakeFd, &wake, 1);
        if (pushEvent) {
            SDL_Event event{};
            event.type = wakeEvent;
            sdl.PushEvent(&event);
        }
    };
}

// The first driver named in SDL's driver setting (a comma-separated list), lower case; empty
// when none is.
std::string firstAskedDriver() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    std::string first = asked ? std::string(asked).substr(0, std::string(asked).find(',')) : "";
    for (char& c : first) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return first;
}

// Whether SDL's video start will connect to an X display: DISPLAY names one, and SDL's driver
// setting, if any, allows X11.
bool triesX11() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return std::getenv("DISPLAY") && (!asked || !*asked || ::strcasestr(asked, "x11"));
}

// Whether it will connect to a Wayland display: asked for first, or with no X display to try
// before it (SDL 2 tries X11 first). A display handed over as WAYLAND_SOCKET is SDL's to take,
// so it is not tried here; the start's bound still holds for it.
bool triesWayland() {
    if (std::getenv("WAYLAND_SOCKET")) {
        return false;
    }
    std::string first = firstAskedDriver();
    return first == "wayland" || (first.empty() && !triesX11());
}

// The display as the user would name it, for notes on standard error.
std::string displayName(DisplayProbe::Kind kind) {
    const char* name = std::getenv(kind == DisplayProbe::Kind::X11 ? "DISPLAY" : "WAYLAND_DISPLAY");
    return name && *name ? name : kind == DisplayProbe::Kind::X11 ? "" : "wayland-0";
}

std::string silentDisplay(DisplayProbe::Kind kind, std::chrono::seconds limit) {
    return "quorbel: the display " + displayName(kind) + " did not answer within " +
           std::to_string(limit.count()) + " seconds";
}

std::string silentNote(DisplayProbe::Kind kind, std::chrono::seconds limit) {
    return silentDisplay(kind, limit) + "; going on without a window\n";
}

constexpr std::chrono::seconds AnswerLimit{5};
// Closing a window takes milliseconds (a quarter of a second with OpenGL under the sanitizers);
// a display that has not let it close in this time after SIGTERM or SIGINT has stopped
// answering.
constexpr std::chrono::seconds CloseLimit{2};

}  // namespace

std::unique_ptr<Presenter> makeWindowPresenter() {
    DisplayProbe::Kind kind = triesX11() ? DisplayProbe::Kind::X11 : DisplayProbe::Kind::Wayland;
    // A start that gave up on the display (started again by the bound below) says so, once it
    // is sure to go on, and does not try the display again.
    if (StartBound::gaveUp()) {
        std::fputs(silentNote(kind, AnswerLimit).c_str(), stderr);
        return nullptr;
    }
    // SDL, and all it links, is loaded only where a display may be found.
    if (!displayMayExist()) {
        return nullptr;
    }
    // Before any thread is started (SDL's, the display's, OpenGL's), so that all leave the
    // signals to it.
    auto signals = std::make_unique<StopSignals>();
    DisplayProbe probe;
    if (kind == DisplayProbe::Kind::X11 || triesWayland()) {
        probe.start(kind);  // while SDL loads
    }
    if (!loadSdl()) {
        return nullptr;
    }
    if (probe.silent(AnswerLimit)) {
        std::fputs(silentNote(kind, AnswerLimit).c_str(), stderr);
        unloadSdl();
        return nullptr;
    }
    // The display answered the check; SDL's own connections, until the first frame, are held
    // to the same limit.
    auto bound = std::make_unique<StartBound>(
        AnswerLimit,
        silentDisplay(kind, AnswerLimit) + ", and the program could not start again without it\n",
        signals->maskBefore());
    // A puzzle left open may let the screen saver start; the signals are taken care of above.
    sdl.SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    sdl.SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    nameWindowClass();
    if (!startVideo()) {
        unloadSdl();
        return nullptr;
    }
    keepFramebufferPlain();
    WindowState state;
    if (!openWindow(state)) {
        stopVideo();
        unloadSdl();
        return nullptr;
    }
    state.starting = std::move(bound);
    // The display the window is on, for the note should it not let the window close.
    std::string shownOn =
        displayName(onWayland() ? DisplayProbe::Kind::Wayland : DisplayProbe::Kind::X11);
    state.displayFd = displayConnection(sdl.GetWindowID(state.window));
    state.personAtWindow = personAtWindow(0, 1, 2);
    if (::pipe2(state.wakePipe, O_NONBLOCK | O_CLOEXEC) == 0) {
        state.wake = wakeUp(state);
        // Read from the first frame on: a start given up before it has taken nothing.
        state.keysOnStdin = stdinIsKeyStream();
        // A signal now closes the window as its close button does.
        signals->opened(
            [wake = state.wake] {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                sdl.PushEvent(&quit);
                wake();
            },
            CloseLimit,
            "quorbel: the display " + shownOn + " did not let the window close within " +
                std::to_string(CloseLimit.count()) + " seconds; ending without it\n");
    }
    state.signals = std::move(signals);
    return presentWindow(std::move(state));
}

}  // namespace console
