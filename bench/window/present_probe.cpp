// present_probe: when a window's pictures reach the X server, watched through the DAMAGE
// extension (no polling), and keys sent through XTEST as from a keyboard.
//
//   present_probe first-frame PROGRAM ARG...   milliseconds from starting PROGRAM until the
//                                              screen first shows a pixel that is not black
//   present_probe latency WINDOW COUNT         sends COUNT keys (Right and Left by turns) to
//                                              WINDOW (its name, or its X id as a number),
//                                              each after the previous one's picture arrived;
//                                              prints each key's milliseconds until the
//                                              window's next picture, or "late" for a key
//                                              whose picture has not come within a second
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

struct Watch {
    Display* display = nullptr;
    int damageEvent = 0;
    Damage damage = 0;
};

Watch watchScreen() {
    Watch watch;
    watch.display = XOpenDisplay(nullptr);
    int damageError = 0;
    if (!watch.display || !XDamageQueryExtension(watch.display, &watch.damageEvent, &damageError)) {
        std::fprintf(stderr, "present_probe: no display with DAMAGE\n");
        std::exit(2);
    }
    // Damage to the root window includes every window's drawing.
    watch.damage =
        XDamageCreate(watch.display, DefaultRootWindow(watch.display), XDamageReportRawRectangles);
    // A new damage object reports the whole screen at once: drop that, so that looking at it
    // does not delay the events that matter.
    XSync(watch.display, False);
    XDamageSubtract(watch.display, watch.damage, None, None);
    XSync(watch.display, False);
    while (XPending(watch.display)) {
        XEvent event;
        XNextEvent(watch.display, &event);
    }
    return watch;
}

bool anyColour(Display* display, const XRectangle& area) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y, area.width,
                              area.height, AllPlanes, ZPixmap);
    bool found = false;
    for (int y = 0; image && y < area.height && !found; ++y) {
        for (int x = 0; x < area.width && !found; ++x) {
            found = (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
        }
    }
    if (image) {
        XDestroyImage(image);
    }
    return found;
}

int firstFrame(char** command) {
    Watch watch = watchScreen();
    double start = nowMs();
    pid_t child = fork();
    if (child == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    for (;;) {
        XEvent event;
        XNextEvent(watch.display, &event);
        if (event.type != watch.damageEvent + XDamageNotify) {
            continue;
        }
        // The time the picture arrived, not counting the look at it.
        double arrived = nowMs();
        auto* notify = reinterpret_cast<XDamageNotifyEvent*>(&event);
        if (anyColour(watch.display, notify->area)) {
            std::printf("%.2f\n", arrived - start);
            break;
        }
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return 0;
}

// Whether an event comes from the X server within `ms` milliseconds.
bool eventWithin(const Watch& watch, int ms) {
    pollfd connection{ConnectionNumber(watch.display), POLLIN, 0};
    return XPending(watch.display) || poll(&connection, 1, ms) > 0;
}

// Reads the events of the screen until none has come for `quietMs`.
void settle(const Watch& watch, int quietMs = 10) {
    XSync(watch.display, False);
    while (eventWithin(watch, quietMs)) {
        while (XPending(watch.display)) {
            XEvent event;
            XNextEvent(watch.display, &event);
        }
    }
}

Window findWindow(Display* display, Window under, const char* name) {
    char* title = nullptr;
    if (XFetchName(display, under, &title) && title) {
        bool same = std::strcmp(title, name) == 0;
        XFree(title);
        if (same) {
            return under;
        }
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, under, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            found = findWindow(display, children[i], name);
        }
        XFree(children);
    }
    return found;
}

int latency(const char* name, int count) {
    Watch watch = watchScreen();
    // A compositor's output window (weston's) may carry its name only as _NET_WM_NAME.
    char* end = nullptr;
    Window window = std::strtoul(name, &end, 0);
    if (*name == '\0' || *end != '\0') {
        window = findWindow(watch.display, DefaultRootWindow(watch.display), name);
    }
    if (!window) {
        std::fprintf(stderr, "present_probe: no window named %s\n", name);
        return 2;
    }
    XWindowAttributes attributes;
    XGetWindowAttributes(watch.display, window, &attributes);
    int left = 0, top = 0;
    Window child;
    XTranslateCoordinates(watch.display, window, DefaultRootWindow(watch.display), 0, 0, &left,
                          &top, &child);
    KeyCode keys[2] = {XKeysymToKeycode(watch.display, XK_Right),
                       XKeysymToKeycode(watch.display, XK_Left)};
    for (int i = 0; i < count; ++i) {
        // Let everything drawn so far arrive (a compositor may put one picture on its output
        // in several pieces), then press the key; it is let go once its picture is there: a
        // compositor nested in the X server (weston) lost keys pressed and let go at once.
        settle(watch);
        XTestFakeKeyEvent(watch.display, keys[i % 2], True, CurrentTime);
        XFlush(watch.display);
        double sent = nowMs();
        for (;;) {
            if (!eventWithin(watch, 1000)) {
                // weston nested in the X server now and then holds a key back until the next
                // input (the second key of a run, for tens of seconds, with a bare SDL2 window
                // as well): a move of the pointer hands it on, and its picture is let arrive.
                std::printf("late\n");
                XTestFakeRelativeMotionEvent(watch.display, 1, 0, CurrentTime);
                XTestFakeRelativeMotionEvent(watch.display, -1, 0, CurrentTime);
                settle(watch, 200);
                break;
            }
            XEvent event;
            XNextEvent(watch.display, &event);
            if (event.type != watch.damageEvent + XDamageNotify) {
                continue;
            }
            auto* notify = reinterpret_cast<XDamageNotifyEvent*>(&event);
            const XRectangle& area = notify->area;
            bool inWindow = area.x < left + attributes.width && area.x + area.width > left &&
                            area.y < top + attributes.height && area.y + area.height > top;
            if (inWindow) {
                std::printf("%.3f\n", nowMs() - sent);
                break;
            }
        }
        XTestFakeKeyEvent(watch.display, keys[i % 2], False, CurrentTime);
        XFlush(watch.display);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "first-frame") {
        return firstFrame(argv + 2);
    }
    if (argc == 4 && std::string(argv[1]) == "latency") {
        return latency(argv[2], std::atoi(argv[3]));
    }
    std::fprintf(stderr,
                 "usage: present_probe first-frame PROGRAM ARG... | latency WINDOW COUNT\n");
    return 2;
}
