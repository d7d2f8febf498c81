#include "app/choose_presenter.h"

#include "app/window_icon.h"
#include "console/headless/headless.h"
#include "console/program_icon.h"
#include "console/terminal/terminal_presenter.h"
#include "console/window/window_presenter.h"

// The window if there is a display, else the terminal if standard output is one, else headless.
std::unique_ptr<console::Presenter> choosePresenter() {
    // The window shows it in its title bar and the task bar.
    console::setProgramIcon({WindowIconSize,
                             WindowIconSize,
                             {WindowIconPixels, std::size_t(WindowIconSize) * WindowIconSize}});
    if (auto window = console::makeWindowPresenter()) {
        return window;
    }
    if (auto terminal = console::makeTerminalPresenter()) {
        return terminal;
    }
    return console::makeHeadlessPresenter();
}
