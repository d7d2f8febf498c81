// The presenters that show nothing: headless runs of the program, and key scripts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "console/presenter.h"
#include "console/text.h"

namespace console {

// Shows nothing; keys are the bytes of standard input, whose end ends the run.
std::unique_ptr<Presenter> makeHeadlessPresenter();

// One step of a key script: a key, or a click at a screen pixel.
struct ScriptStep {
    Text key;
    bool isClick = false;
    std::int16_t x = 0;  // screen pixels, for a click
    std::int16_t y = 0;
};

// Called before each poll after the first with the number of steps handed out so far and the
// frame as the poll received it (its changed rectangle: what the last step changed).
using AfterStep = std::function<void(std::size_t, const Frame&)>;

// Shows nothing; hands out the steps one per poll, calling `afterStep` (if set) before each
// further poll. When they run out, the run ends (endRunKeysRanOut).
std::unique_ptr<Presenter> makeScriptPresenter(std::vector<ScriptStep> steps,
                                               AfterStep afterStep = {});
// The same for a script of keys only.
std::unique_ptr<Presenter> makeScriptPresenter(std::vector<Text> keys, AfterStep afterStep = {});

}  // namespace console
