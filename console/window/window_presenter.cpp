// The desktop window: the screen through SDL2 at a whole scale, keys from the window (and from
// standard input when that is a stream of keys).
#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <memory>

#include "console/headless/stdin_keys.h"
#include "console/palette.h"
#include "console/run.h"
#include "console/window/framebuffer_prefill.h"
#include "console/window/threaded_stdin_feed.h"
#include "console/window/window_display.h"
#include "console/window/window_keys.h"
#include "console/window/window_layout.h"
#include "console/window/window_presenter.h"
#include "console/window/window_scaling.h"
#include "console/window/window_sdl.h"
#include "console/window/window_video.h"

namespace console {

namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // none: the picture goes into the window's framebuffer
    SDL_Texture* texture = nullptr;
    std::array<std::uint32_t, 16> surfaceColors{};  // the palette as the framebuffer's pixels
    std::uint64_t shownVersion = 0;  // of the frame the texture (or framebuffer) holds
    bool convertAll = true;          // it holds nothing of the frame yet, or lost it
    bool mustPresent = true;         // shown, exposed, resized, fullscreen changed
    bool fullscreen = false;
    int displayFd = -1;          // the X connection, awaited with poll; -1: SDL_WaitEvent
    int wakePipe[2] = {-1, -1};  // written by the standard-input thread
    WindowKeyReader keys;
    std::unique_ptr<ThreadedStdinFeed> input;
    FramebufferPrefill framebufferPages;  // of the first framebuffer, waited for before drawing
};

// Counts what passes, so that pump knows whether it may still sleep.
class CountingSink final : public KeySink {
  public:
    explicit CountingSink(KeySink& inner) : inner_(inner) {}
    void key(std::string_view keyText) override {
        ++count_;
        inner_.key(keyText);
    }
    void endOfInput() override {
        ++count_;
        inner_.endOfInput();
    }
    int count() const { return count_; }

  private:
    KeySink& inner_;
    int count_ = 0;
};

// The palette as the texture's pixels, so that converting is one look-up per pixel.
constexpr std::array<std::uint32_t, 16> TextureColors = [] {
    std::array<std::uint32_t, 16> colors{};
    for (std::size_t i = 0; i < colors.size(); ++i) {
        Rgb rgb = VgaPalette[i];
        colors[i] = (std::uint32_t{rgb.r} << 16) | (std::uint32_t{rgb.g} << 8) | rgb.b;
    }
    return colors;
}();

SDL_Texture* makeTexture(SDL_Renderer* renderer) {
    SDL_Texture* texture = sdl.CreateTexture(
        renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight);
    if (texture) {
        sdl.SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    }
    return texture;
}

class WindowPresenter final : public Presenter {
  public:
    explicit WindowPresenter(WindowState state) : state_(std::move(state)) {}
    ~WindowPresenter() override { restore(); }

    void pump(const Frame& frame, KeySink& keys, bool mayWait) override {
        if (!state_.window) {
            return;
        }
        CountingSink sink(keys);
        show(frame);
        takeEvents(sink);
        if (mayWait && sink.count() == 0) {
            show(frame);  // an expose or resize among those events, before sleeping
            // The game polls without pause; this is where the process sleeps instead.
            sleepUntilEvent();
            takeEvents(sink);
        }
    }

    void restore() override {
        state_.framebufferPages.wait();
        state_.input.reset();
        for (int& end : state_.wakePipe) {
            if (end >= 0) {
                ::close(end);
                end = -1;
            }
        }
        if (!state_.window) {
            return;
        }
        if (state_.renderer) {
            sdl.DestroyTexture(state_.texture);
            sdl.DestroyRenderer(state_.renderer);
        }
        sdl.DestroyWindow(state_.window);
        state_.texture = nullptr;
        state_.renderer = nullptr;
        state_.window = nullptr;
        stopVideo();
    }

    bool interactive() const override { return !state_.input; }

  private:
    void show(const Frame& frame) {
        if (!state_.renderer) {
            showOnSurface(frame);
            return;
        }
        if (frame.version != state_.shownVersion || state_.convertAll) {
            convert(frame);
        }
        if (state_.mustPresent) {
            render();
        }
    }

    // Takes the frame's changed pixels into the texture, written in place (no copy kept).
    void convert(const Frame& frame) {
        if (frame.pixels.size() != std::size_t{ScreenWidth} * ScreenHeight || !state_.texture) {
            return;
        }
        Rect area = state_.convertAll ? WholeScreen : frame.changed;
        area.left = std::max(area.left, 0);
        area.top = std::max(area.top, 0);
        area.right = std::min(area.right, ScreenWidth);
        area.bottom = std::min(area.bottom, ScreenHeight);
        state_.shownVersion = frame.version;
        state_.convertAll = false;
        if (area.empty()) {
            return;
        }
        SDL_Rect rect{area.left, area.top, area.right - area.left, area.bottom - area.top};
        void* locked = nullptr;
        int pitch = 0;
        if (sdl.LockTexture(state_.texture, &rect, &locked, &pitch) != 0) {
            state_.convertAll = true;
            return;
        }
        for (int y = area.top; y < area.bottom; ++y) {
            const std::uint8_t* from = &frame.pixels[y * ScreenWidth];
            auto* to = reinterpret_cast<std::uint32_t*>(static_cast<char*>(locked) +
                                                        (y - area.top) * pitch);
            for (int x = area.left; x < area.right; ++x) {
                to[x - area.left] = TextureColors[from[x] & 15];
            }
        }
        sdl.UnlockTexture(state_.texture);
        state_.mustPresent = true;
    }

    // Draws what changed into the window's framebuffer and puts only that on the screen; after
    // an expose, a resize or a fullscreen change the whole window.
    void showOnSurface(const Frame& frame) {
        bool whole = state_.mustPresent || state_.convertAll;
        if (!whole && frame.version == state_.shownVersion) {
            return;
        }
        state_.framebufferPages.wait();
        SDL_Surface* surface = sdl.GetWindowSurface(state_.window);  // new after a resize
        if (!surface || surface->format->BytesPerPixel != 4) {
            state_.convertAll = true;  // again at the next event
            return;
        }
        state_.shownVersion = frame.version;
        state_.convertAll = false;
        state_.mustPresent = false;
        Rect picture = pictureRect(surface->w, surface->h);
        PixelTarget target{static_cast<std::uint8_t*>(surface->pixels), surface->pitch, surface->w,
                           surface->h};
        if (whole) {
            for (std::size_t i = 0; i < VgaPalette.size(); ++i) {
                Rgb rgb = VgaPalette[i];
                state_.surfaceColors[i] = sdl.MapRGB(surface->format, rgb.r, rgb.g, rgb.b);
            }
            if (picture.left != 0 || picture.top != 0 || picture.right != surface->w ||
                picture.bottom != surface->h) {
                sdl.FillRect(surface, nullptr, state_.surfaceColors[0]);  // black bars
            }
            drawScaled(frame.pixels, {0, 0, ScreenWidth, ScreenHeight}, picture, target,
                       state_.surfaceColors);
            if (sdl.UpdateWindowSurface(state_.window) != 0) {
                state_.convertAll = true;
            }
            return;
        }
        Rect drawn = drawScaled(frame.pixels, frame.changed, picture, target, state_.surfaceColors);
        if (drawn.empty()) {
            return;
        }
        SDL_Rect rect{drawn.left, drawn.top, drawn.right - drawn.left, drawn.bottom - drawn.top};
        if (sdl.UpdateWindowSurfaceRects(state_.window, &rect, 1) != 0) {
            state_.convertAll = true;
        }
    }

    void render() {
        state_.mustPresent = false;
        int width = 0;
        int height = 0;
        if (sdl.GetRendererOutputSize(state_.renderer, &width, &height) != 0) {
            return;
        }
        Rect picture = pictureRect(width, height);
        SDL_Rect place{picture.left, picture.top, picture.right - picture.left,
                       picture.bottom - picture.top};
        if (place.w != width || place.h != height) {  // black bars
            sdl.SetRenderDrawColor(state_.renderer, 0, 0, 0, 255);
            sdl.RenderClear(state_.renderer);
        }
        sdl.RenderCopy(state_.renderer, state_.texture, nullptr, &place);
        sdl.RenderPresent(state_.renderer);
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
        // A signal ends the wait early (EINTR); SDL makes SDL_QUIT of it at the next pump.
        ::poll(watch, state_.wakePipe[0] >= 0 ? 2 : 1, -1);
    }

    void takeEvents(KeySink& keys) {
        SDL_Event event;
        while (sdl.PollEvent(&event)) {
            handle(event, keys);
        }
        if (state_.input) {
            char drained[64];
            while (::read(state_.wakePipe[0], drained, sizeof drained) > 0) {
            }
            state_.input->deliver(keys);
        }
    }

    void handle(const SDL_Event& event, KeySink& keys) {
        switch (event.type) {
            case SDL_QUIT:  // also SIGTERM and SIGINT
                endProgram();
            case SDL_WINDOWEVENT:
                windowEvent(event.window.event);
                break;
            case SDL_KEYDOWN: {
                const SDL_Keysym& key = event.key.keysym;
                WindowKey meaning = state_.keys.keyDown(key.scancode, key.sym, key.mod);
                if (meaning.action == WindowAction::GameKey) {
                    keys.key(meaning.text);
                } else if (meaning.action == WindowAction::ToggleFullscreen) {
                    toggleFullscreen();
                }
                break;
            }
            case SDL_TEXTINPUT:
                for (const Text& key : state_.keys.textInput(event.text.text)) {
                    keys.key(key);
                }
                break;
            case SDL_RENDER_DEVICE_RESET:
                sdl.DestroyTexture(state_.texture);
                state_.texture = makeTexture(state_.renderer);
                state_.convertAll = true;
                break;
            case SDL_RENDER_TARGETS_RESET:
                state_.convertAll = true;
                break;
            default:
                break;
        }
    }

    void windowEvent(std::uint8_t what) {
        switch (what) {
            case SDL_WINDOWEVENT_CLOSE:
                endProgram();
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                state_.mustPresent = true;
                break;
            default:
                break;
        }
    }

    void toggleFullscreen() {
        state_.fullscreen = !state_.fullscreen;
        sdl.SetWindowFullscreen(state_.window,
                                state_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        state_.mustPresent = true;
    }

    WindowState state_;
};

bool isSoftware(const char* renderDriver) {
    return renderDriver && ::strcasecmp(renderDriver, "software") == 0;
}

// The picture goes through a renderer and its texture, except where the renderer would be
// SDL's software one: that would scale the texture into the window's framebuffer with a
// general-purpose stretch (about 5 ms a frame at scale 2) and keep the texture besides, so the
// picture is drawn into the framebuffer directly instead, the same pixels for a fraction of the
// time and memory. False if neither can be had.
bool openPicture(WindowState& state) {
    // Asked for by name (as the tests do), the software renderer need not be made to be known.
    bool software = isSoftware(sdl.GetHint(SDL_HINT_RENDER_DRIVER));
    if (!software) {
        state.renderer = sdl.CreateRenderer(state.window, -1, 0);
        if (!state.renderer) {
            return false;
        }
        SDL_RendererInfo info{};
        software = sdl.GetRendererInfo(state.renderer, &info) == 0 &&
                   (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        if (!software) {
            state.texture = makeTexture(state.renderer);
            return state.texture != nullptr;
        }
        sdl.DestroyRenderer(state.renderer);
        state.renderer = nullptr;
    }
    SDL_Surface* surface = sdl.GetWindowSurface(state.window);
    if (surface && surface->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(surface)) {
        state.framebufferPages.start(surface->pixels, std::size_t(surface->pitch) * surface->h);
        return true;
    }
    state.renderer = sdl.CreateRenderer(state.window, -1, 0);  // the texture after all
    state.texture = state.renderer ? makeTexture(state.renderer) : nullptr;
    return state.texture != nullptr;
}

// Window, and renderer and texture or the window's framebuffer; false (and everything undone)
// if any of them fails.
bool openWindow(WindowState& state) {
    SDL_Rect usable{0, 0, 0, 0};
    if (sdl.GetDisplayUsableBounds(0, &usable) != 0) {
        usable = SDL_Rect{0, 0, ScreenWidth, ScreenHeight};
    }
    int scale = openingScale(usable.w, usable.h);
    // Hidden until the renderer exists: making a renderer can re-create the window.
    state.window = sdl.CreateWindow(
        "Quorbel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScreenWidth * scale,
        ScreenHeight * scale, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!state.window || !openPicture(state)) {
        if (state.renderer) {
            sdl.DestroyRenderer(state.renderer);
        }
        if (state.window) {
            sdl.DestroyWindow(state.window);
        }
        return false;
    }
    // Before the window is shown: on X11 SDL also moves and resizes the window to the
    // geometry it last knew, which would undo a move or resize made since.
    sdl.SetWindowMinimumSize(state.window, ScreenWidth / 10, ScreenHeight / 10);
    sdl.ShowWindow(state.window);  // text input is on from SDL's start
    return true;
}

}  // namespace

std::unique_ptr<Presenter> makeWindowPresenter() {
    // SDL, and all it links, is loaded only where a display may be found.
    if (!displayMayExist() || !loadSdl()) {
        return nullptr;
    }
    // Sharp pixels whatever the user's settings say; a puzzle left open may let the screen
    // saver start.
    sdl.SetHintWithPriority(SDL_HINT_RENDER_SCALE_QUALITY, "nearest", SDL_HINT_OVERRIDE);
    sdl.SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    sdl.SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (!startVideo()) {
        unloadSdl();
        return nullptr;
    }
    WindowState state;
    if (!openWindow(state)) {
        stopVideo();
        unloadSdl();
        return nullptr;
    }
    state.displayFd = displayConnection(sdl.GetWindowID(state.window));
    if (stdinIsKeyStream() && ::pipe2(state.wakePipe, O_NONBLOCK | O_CLOEXEC) == 0) {
        int wakeFd = state.wakePipe[1];
        bool pushEvent = state.displayFd < 0;
        std::uint32_t wakeEvent = pushEvent ? sdl.RegisterEvents(1) : 0;
        state.input = std::make_unique<ThreadedStdinFeed>(0, [wakeFd, pushEvent, wakeEvent] {
            char wake = 0;
            [[maybe_unused]] ssize_t written = ::write(wakeFd, &wake, 1);
            if (pushEvent) {
                SDL_Event event{};
                event.type = wakeEvent;
                sdl.PushEvent(&event);
            }
        });
    }
    return std::make_unique<WindowPresenter>(std::move(state));
}

}  // namespace console
