// The presenters there are, and the choice among them at start.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "console/presenter.h"
#include "console/text.h"

namespace console {

// Shows nothing; keys are the bytes of standard input, whose end ends the run.
std::unique_ptr<Presenter> makeHeadlessPresenter();

// Shows nothing; hands out `keys` one per poll, calling `afterKey` (if set) with the number
// handed out so far before each further poll. When they run out, the run stops (stopRun).
std::unique_ptr<Presenter> makeScriptPresenter(std::vector<Text> keys,
                                               std::function<void(std::size_t)> afterKey = {});

// A desktop window, or null when there is no usable graphical display.
std::unique_ptr<Presenter> makeWindowPresenter();

// The terminal on standard output, or null when standard output is not a terminal.
std::unique_ptr<Presenter> makeTerminalPresenter();

// The browser page's canvas and keys (the WebAssembly build only).
std::unique_ptr<Presenter> makeWebPresenter();

// The window if there is a display, else the terminal if standard output is one, else headless.
std::unique_ptr<Presenter> choosePresenter();

}  // namespace console
