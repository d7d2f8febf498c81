// The presenters that show nothing: headless runs of the program, and key scripts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "console/presenter.h"
#include "console/text.h"

namespace console {

// Shows nothing; keys are the bytes of standard input, whose end ends the run.
std::unique_ptr<Presenter> makeHeadlessPresenter();

// One step of a key script: a key, or a click at a screen pixel. A key text is one byte, or
// byte 0 and a scan code, so it is kept in place: a script of a million steps is read whole.
class ScriptStep {
  public:
    static constexpr std::size_t MostKeyBytes = 2;

    ScriptStep() = default;
    // A key step; a text longer than MostKeyBytes is no key (std::length_error).
    explicit ScriptStep(std::string_view keyText)
        : keyBytes_{keyText.size() > 0 ? keyText[0] : '\0', keyText.size() > 1 ? keyText[1] : '\0'},
          keyLength_(static_cast<std::uint8_t>(keyText.size())) {
        if (keyText.size() > MostKeyBytes) {
            tooLong();
        }
    }
    static ScriptStep click(std::int16_t x, std::int16_t y);

    std::string_view key() const { return {keyBytes_.data(), keyLength_}; }
    bool isClick() const { return isClick_; }
    std::int16_t x() const { return x_; }  // screen pixels, for a click
    std::int16_t y() const { return y_; }

  private:
    [[noreturn]] static void tooLong();

    std::array<char, MostKeyBytes> keyBytes_{};
    std::uint8_t keyLength_ = 0;
    bool isClick_ = false;
    std::int16_t x_ = 0;
    std::int16_t y_ = 0;
};

// Called before each poll after the first with the number of steps handed out so far and the
// frame as the poll received it (its changed rectangle: what the last step changed).
using AfterStep = std::function<void(std::size_t, const Frame&)>;

// Shows nothing; hands out the steps one per poll, calling `afterStep` (if set) before each
// further poll. When they run out, the run ends (endRunKeysRanOut).
std::unique_ptr<Presenter> makeScriptPresenter(std::vector<ScriptStep> steps,
                                               AfterStep afterStep = {});
// The same for steps that `next` hands out one at a time (true) until they run out (false),
// such as a script read as the game takes its keys.
using NextStep = std::function<bool(ScriptStep&)>;
std::unique_ptr<Presenter> makeStreamedScriptPresenter(NextStep next, AfterStep afterStep = {});
// The same for a script of keys only.
std::unique_ptr<Presenter> makeScriptPresenter(std::vector<Text> keys, AfterStep afterStep = {});

}  // namespace console
