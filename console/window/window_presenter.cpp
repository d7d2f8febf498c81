// The desktop window: the screen through SDL2 at a whole scale, keys from the window (and from
// standard input when that is a stream of keys).
#include "console/window/window_presenter.h"

#include <poll.h>
#include <unistd.h>

#include "console/counting_sink.h"
#include "console/window/window_events.h"
#include "console/window/window_sdl.h"
#include "console/window/window_state.h"
#include "console/window/window_video.h"

namespace console {

namespace {

class WindowPresenter final : public Presenter {
  public:
    explicit WindowPresenter(WindowState state) : state_(std::move(state)) {}
    ~WindowPresenter() override { restore(); }

    void pump(const Frame& frame, KeySink& keys, bool mayWait) override {
        if (!state_.window) {
            return;
        }
        CountingSink sink(keys);
        state_.picture->show(frame);
        if (state_.starting) {
            firstFrameShown();
        }
        takeEvents(sink);
        if (mayWait && sink.count() == 0) {
            state_.picture->show(frame);  // an expose or resize among those events, before sleeping
            // The game polls without pause; this is where the process sleeps instead.
            sleepUntilEvent();
            takeEvents(sink);
        }
    }

    void restore() override {
        // Before SDL stops and the pipe closes, which a signal would reach; until the window is
        // gone, a signal still ends the process should the display not answer.
        if (state_.signals) {
            state_.signals->closing();
        }
        state_.picture.reset();  // before its window, whose framebuffer it may still be filling
        state_.input.reset();
        state_.starting.reset();
        for (int& end : state_.wakePipe) {
            if (end >= 0) {
                ::close(end);
                end = -1;
            }
        }
        if (state_.window) {
            sdl.DestroyWindow(state_.window);
            state_.window = nullptr;
            stopVideo();
        }
        state_.signals.reset();
    }

    bool interactive() const override { return state_.personAtWindow; }

  private:
    // The display answered all through the start: keys from standard input from now on.
    void firstFrameShown() {
        state_.starting.reset();
        if (state_.keysOnStdin) {
            state_.input = std::make_unique<StdinFeed>(state_.wake);
        }
    }

    // SDL_WaitEvent on X11 wakes itself by sending the window a message over a second X
    // connection, and an X error ends the process when that message reaches the server after
    // the window is gone (the window closed just after a key, say). Waiting on the X
    // connection directly sends nothing.
    void sleepUntilEvent() {
        if (state_.displayFd < 0) {
            sdl.WaitEvent(nullptr);
            return;
        }
        sdl.PumpEvents();  // reads everything the X connection has buffered
        if (sdl.HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            return;
        }
        pollfd watch[2] = {{state_.displayFd, POLLIN, 0}, {state_.wakePipe[0], POLLIN, 0}};
        // SIGTERM and SIGINT, and standard input, wake it through the pipe.
        ::poll(watch, state_.wakePipe[0] >= 0 ? 2 : 1, -1);
    }

    void takeEvents(KeySink& keys) {
        SDL_Event event;
        while (sdl.PollEvent(&event)) {
            handleEvent(event, state_, keys);
        }
        char drained[64];
        while (state_.wakePipe[0] >= 0 && ::read(state_.wakePipe[0], drained, sizeof drained) > 0) {
        }
        if (state_.input) {
            state_.input->deliver(keys);
        }
    }

    WindowState state_;
};

}  // namespace

std::unique_ptr<Presenter> presentWindow(WindowState state) {
    return std::make_unique<WindowPresenter>(std::move(state));
}

}  // namespace console
