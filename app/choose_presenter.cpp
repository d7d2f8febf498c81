#include "app/choose_presenter.h"

#include <cstdio>
#include <cstdlib>

#include "app/window_icon.h"
#include "console/headless/headless.h"
#include "console/program_icon.h"
#include "console/program_id.h"
#include "console/terminal/terminal_presenter.h"
#include "console/window/window_presenter.h"

// The window if there is a display, else the terminal if standard input or standard output is
// one, else headless. A terminal that cannot show the game ends the program before it starts.
std::unique_ptr<console::Presenter> choosePresenter() {
    // The window shows it in its title bar and the task bar.
    console::setProgramIcon({WindowIconSize,
                             WindowIconSize,
                             {WindowIconPixels, std::size_t(WindowIconSize) * WindowIconSize}});
    // The window's class, which the desktop entry is matched by.
    console::setProgramId(QUORBEL_APP_ID);
    if (auto window = console::makeWindowPresenter()) {
        return window;
    }
    console::TerminalChoice terminal = console::makeTerminalPresenter();
    if (terminal.presenter) {
        return std::move(terminal.presenter);
    }
    if (!terminal.refusal.empty()) {
        std::fprintf(stderr, "%s\n", terminal.refusal.c_str());
        std::exit(1);
    }
    return console::makeHeadlessPresenter();
}
