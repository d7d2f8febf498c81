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

// libxcb's own prototypes (xcb.h is not needed for three functions on an opaque connection).
struct xcb_connection;
using Connect = xcb_connection* (*)(const char* displayName, int* screen);
using Disconnect = void (*)(xcb_connection*);

void connectOnce() {
    void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb) {
        return;  // then there is no Xlib either, and SDL finds no X display
    }
    auto connect = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect"));
    auto disconnect = reinterpret_cast<Disconnect>(::dlsym(xcb, "xcb_disconnect"));
    if (connect && disconnect) {
        // A refused or failed connection is an answer as well: xcb_connect returns an object
        // in an error state, which xcb_disconnect frees.
        disconnect(connect(nullptr, nullptr));
    }
    ::dlclose(xcb);
}

}  // namespace

void DisplayProbe::start() {
    shared_ = std::make_shared<Shared>();
    started_ = std::chrono::steady_clock::now();
    std::thread([shared = shared_] {
        connectOnce();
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
