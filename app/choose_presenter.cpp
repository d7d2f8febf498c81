#include "app/choose_presenter.h"

#include "console/headless/headless.h"
#include "console/terminal/terminal_presenter.h"
#include "console/window/window_presenter.h"

// The window if there is a display, else the terminal if standard output is one, else headless.
std::unique_ptr<console::Presenter> choosePresenter() {
    if (auto window = console::makeWindowPresenter()) {
        return window;
    }
    if (auto terminal = console::makeTerminalPresenter()) {
        return terminal;
    }
    return console::makeHeadlessPresenter();
}
