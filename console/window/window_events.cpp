#include "console/window/window_events.h"

#include <cstdint>

#include "console/run.h"
#include "console/window/window_sdl.h"

namespace console {

namespace {

void windowEvent(std::uint8_t what, WindowState& state) {
    switch (what) {
        case SDL_WINDOWEVENT_CLOSE:
            endProgram();
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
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
    if (auto point = screenPointAt(button.x, button.y, window, state.picture->placedIn())) {
        keys.point(point->x, point->y);
    }
}

void toggleFullscreen(WindowState& state) {
    state.fullscreen = !state.fullscreen;
    sdl.SetWindowFullscreen(state.window, state.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    state.picture->markDirty();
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
            WindowKey meaning = state.keys.keyDown(key.scancode, key.sym, key.mod);
            if (meaning.action == WindowAction::GameKey) {
                keys.key(meaning.text);
            } else if (meaning.action == WindowAction::ToggleFullscreen) {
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
        case SDL_RENDER_TARGETS_RESET:
            state.picture->contentsLost();
            break;
        case SDL_RENDER_DEVICE_RESET:
            state.picture->deviceLost();
            break;
        default:
            break;
    }
}

}  // namespace console
