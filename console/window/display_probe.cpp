#include "console/window/display_probe.h"

#include <dlfcn.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace console {

struct DisplayProbe::Shared {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
};

namespace {

// libxcb's own prototypes (xcb.h is not needed for two functions on an opaque connection).
struct xcb_connection;
using XcbConnect = xcb_connection* (*)(const char* displayName, int* screen);
using XcbDisconnect = void (*)(xcb_connection*);

void connectX11() {
    void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb) {
        return;  // then there is no Xlib either, and SDL finds no X display
    }
    auto connect = reinterpret_cast<XcbConnect>(::dlsym(xcb, "xcb_connect"));
    auto disconnect = reinterpret_cast<XcbDisconnect>(::dlsym(xcb, "xcb_disconnect"));
    if (connect && disconnect) {
        // A refused or failed connection is an answer as well: xcb_connect returns an object
        // in an error state, which xcb_disconnect frees.
        disconnect(connect(nullptr, nullptr));
    }
    ::dlclose(xcb);
}

// libwayland-client's prototypes, on its opaque display.
struct wl_display;
using WlConnect = wl_display* (*)(const char* name);
using WlRoundtrip = int (*)(wl_display*);
using WlDisconnect = void (*)(wl_display*);

// A compositor that stopped accepts the connection (the socket's backlog does) and answers no
// request: the round trip is what shows it is there.
void connectWayland() {
    void* wayland = ::dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!wayland) {
        return;  // then SDL finds no Wayland display either
    }
    auto connect = reinterpret_cast<WlConnect>(::dlsym(wayland, "wl_display_connect"));
    auto roundtrip = reinterpret_cast<WlRoundtrip>(::dlsym(wayland, "wl_display_roundtrip"));
    auto disconnect = reinterpret_cast<WlDisconnect>(::dlsym(wayland, "wl_display_disconnect"));
    if (connect && roundtrip && disconnect) {
        if (wl_display* display = connect(nullptr)) {  // none there is an answer too
            roundtrip(display);
            disconnect(display);
        }
    }
    ::dlclose(wayland);
}

}  // namespace

void DisplayProbe::start(Kind kind) {
    shared_ = std::make_shared<Shared>();
    started_ = std::chrono::steady_clock::now();
    std::thread([shared = shared_, kind] {
        if (kind == Kind::X11) {
            connectX11();
        } else {
            connectWayland();
        }
        std::lock_guard lock(shared->mutex);
        shared->done = true;
        shared->answered.notify_all();
    }).detach();
}

bool DisplayProbe::silent(std::chrono::milliseconds limit) {
    if (!shared_) {
        return false;
    }
    std::unique_lock lock(shared_->mutex);
    return !shared_->answered.wait_until(lock, started_ + limit, [this] { return shared_->done; });
}

}  // namespace console
