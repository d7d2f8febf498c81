#include "console/window/window_events.h"

#include <cstdint>

#include "console/run.h"
#include "console/window/window_sdl.h"
#include "console/window/window_video.h"

namespace console {

namespace {

// Whether the window is in fullscreen: as the window manager holds it, where there is one to
// ask, which may have changed it by itself (SDL does not follow); as SDL knows it otherwise.
bool isFullscreen(const WindowState& state) {
    bool known = (sdl.GetWindowFlags(state.window) & SDL_WINDOW_FULLSCREEN) != 0;
    return managerFullscreen(sdl.GetWindowID(state.window)).value_or(known);
}

void windowEvent(std::uint8_t what, WindowState& state) {
    switch (what) {
        case SDL_WINDOWEVENT_CLOSE:
            endProgram();
        case SDL_WINDOWEVENT_SIZE_CHANGED:  // also in or out of fullscreen
            state.picture->setFill(isFullscreen(state));
            state.picture->markDirty();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            state.picture->markDirty();
            break;
        default:
            break;
    }
}

// The left button on the picture is a point on the screen; in the bars it is nothing.
void click(const SDL_MouseButtonEvent& button, const WindowState& state, KeySink& keys) {
    if (button.button != SDL_BUTTON_LEFT) {
        return;
    }
    PixelSize window;
    sdl.GetWindowSize(state.window, &window.width, &window.height);
    if (auto point = screenPointAt(button.x, button.y, window, state.picture->placedIn(),
                                   state.picture->filled())) {
        keys.point(point->x, point->y);
    }
}

// From the window's real state. SDL acts only on a change from the state it knows, so where the
// window manager changed it by itself SDL is first told the real one. The picture is drawn again
// when SDL reports the new size, and only then: drawn at once as well, on Wayland it went to the
// compositor twice in a row, and Mesa's OpenGL behind SDL's framebuffer kept a second buffer the
// screen's size for it.
void toggleFullscreen(WindowState& state) {
    bool known = (sdl.GetWindowFlags(state.window) & SDL_WINDOW_FULLSCREEN) != 0;
    bool real = isFullscreen(state);
    if (real != known) {
        sdl.SetWindowFullscreen(state.window, real ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    sdl.SetWindowFullscreen(state.window, real ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace

void handleEvent(const SDL_Event& event, WindowState& state, KeySink& keys) {
    switch (event.type) {
        case SDL_QUIT:  // also SIGTERM and SIGINT
            endProgram();
        case SDL_WINDOWEVENT:
            windowEvent(event.window.event, state);
            break;
        case SDL_KEYDOWN: {
            const SDL_Keysym& key = event.key.keysym;
            KeyMeaning meaning = state.keys.keyDown(key.scancode, key.sym, key.mod);
            if (meaning.action == KeyAction::GameKey) {
                keys.key(meaning.text);
            } else if (meaning.action == KeyAction::ToggleFullscreen) {
                toggleFullscreen(state);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:  // also a tap, which SDL turns into the left button
            click(event.button, state, keys);
            break;
        case SDL_TEXTINPUT:
            for (const Text& key : state.keys.textInput(event.text.text)) {
                keys.key(key);
            }
            break;
        // Where SDL keeps the framebuffer in a renderer's texture (no framebuffer of the video
        // driver's own), that texture's contents or device were lost.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            state.picture->markDirty();
            break;
        default:
            break;
    }
}

}  // namespace console
