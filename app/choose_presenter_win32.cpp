#include "app/choose_presenter.h"

#include "console/headless/headless.h"
#include "console/win32/win32_presenter.h"

// A window, which a desktop always has room for; headless when none can open (a program run
// where there is no desktop), with the keys from standard input.
std::unique_ptr<console::Presenter> choosePresenter(bool /*lines*/) {
    if (auto window = console::makeWin32Presenter()) {
        return window;
    }
    return console::makeHeadlessPresenter();
}
