#include "console/presenter.h"

#include <thread>

#include "console/presenters.h"

namespace console {

namespace {
std::unique_ptr<Presenter>& current() {
    static std::unique_ptr<Presenter> presenter;
    return presenter;
}
}  // namespace

void Presenter::sleepFor(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

void setPresenter(std::unique_ptr<Presenter> presenter) {
    current() = std::move(presenter);
}

Presenter& presenter() {
    if (!current()) {
        current() = makeHeadlessPresenter();
    }
    return *current();
}

std::unique_ptr<Presenter> choosePresenter() {
    if (auto window = makeWindowPresenter()) {
        return window;
    }
    if (auto terminal = makeTerminalPresenter()) {
        return terminal;
    }
    return makeHeadlessPresenter();
}

}  // namespace console
