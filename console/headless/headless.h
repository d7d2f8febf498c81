// The presenters that show nothing: headless runs of the program, and key scripts.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "console/presenter.h"
#include "console/text.h"

namespace console {

// Shows nothing; keys are the bytes of standard input, whose end ends the run.
std::unique_ptr<Presenter> makeHeadlessPresenter();

// Shows nothing; hands out `keys` one per poll, calling `afterKey` (if set) with the number
// handed out so far before each further poll. When they run out, the run ends
// (endRunKeysRanOut).
std::unique_ptr<Presenter> makeScriptPresenter(std::vector<Text> keys,
                                               std::function<void(std::size_t)> afterKey = {});

}  // namespace console
