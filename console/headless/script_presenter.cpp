// A key script: nothing is shown, and the steps are handed out one per poll until they run out.
#include <stdexcept>

#include "console/headless/headless.h"
#include "console/run.h"

namespace console {

void ScriptStep::tooLong() {
    throw std::length_error("a key script's key has at most two bytes");
}

ScriptStep ScriptStep::click(std::int16_t x, std::int16_t y) {
    ScriptStep step;
    step.isClick_ = true;
    step.x_ = x;
    step.y_ = y;
    return step;
}

namespace {

class ScriptPresenter final : public Presenter {
  public:
    ScriptPresenter(std::vector<ScriptStep> steps, AfterStep afterStep)
        : steps_(std::move(steps)), afterStep_(std::move(afterStep)) {}

    void pump(const Frame& frame, KeySink& keys, bool mayWait) override {
        if (afterStep_ && next_ > 0 && next_ != reported_) {
            reported_ = next_;
            afterStep_(next_, frame);
        }
        if (next_ < steps_.size()) {
            const ScriptStep& step = steps_[next_++];
            if (step.isClick()) {
                keys.point(step.x(), step.y());
            } else {
                keys.key(step.key());
            }
        } else if (mayWait) {
            endRunKeysRanOut();
        }
    }
    void restore() override {}

  private:
    std::vector<ScriptStep> steps_;
    AfterStep afterStep_;
    std::size_t next_ = 0;
    std::size_t reported_ = 0;
};

}  // namespace

std::unique_ptr<Presenter> makeScriptPresenter(std::vector<ScriptStep> steps, AfterStep afterStep) {
    return std::make_unique<ScriptPresenter>(std::move(steps), std::move(afterStep));
}

std::unique_ptr<Presenter> makeScriptPresenter(std::vector<Text> keys, AfterStep afterStep) {
    std::vector<ScriptStep> steps;
    steps.reserve(keys.size());
    for (const Text& key : keys) {
        steps.emplace_back(key);
    }
    return makeScriptPresenter(std::move(steps), std::move(afterStep));
}

}  // namespace console
