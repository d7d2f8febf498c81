#include "app/choose_presenter.h"

#include "app/window_icon.h"
#include "console/headless/headless.h"
#include "console/program_icon.h"
#include "console/program_id.h"
#include "console/terminal/terminal_presenter.h"
#include "console/window/window_presenter.h"

// The window if there is a display, else the terminal if standard input or standard output is
// one (in lines where it cannot place the cursor), else headless; the lines when asked for.
std::unique_ptr<console::Presenter> choosePresenter(bool lines) {
    if (lines) {
        return console::makeLinePresenter();
    }
    // The window shows it in its title bar and the task bar.
    console::setProgramIcon({WindowIconSize,
                             WindowIconSize,
                             {WindowIconPixels, std::size_t(WindowIconSize) * WindowIconSize}});
    // The window's class, which the desktop entry is matched by.
    console::setProgramId(QUORBEL_APP_ID);
    if (auto window = console::makeWindowPresenter()) {
        return window;
    }
    if (auto terminal = console::makeTerminalPresenter()) {
        return terminal;
    }
    return console::makeHeadlessPresenter();
}
