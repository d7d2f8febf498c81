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

// Pulls steps from `next_` one per pump and reports each on the pump after it, when the frame
// shows its effect: the second pump reports 1, then hands out step 2.
class ScriptPresenter final : public Presenter {
  public:
    ScriptPresenter(NextStep next, AfterStep afterStep)
        : next_(std::move(next)), afterStep_(std::move(afterStep)) {}

    void pump(const Frame& frame, KeySink& keys, bool mayWait) override {
        // Pumps may go on after the last step; comparing with `reported_` keeps that step from
        // being reported twice.
        if (afterStep_ && handedOut_ > 0 && handedOut_ != reported_) {
            reported_ = handedOut_;
            afterStep_(handedOut_, frame);
        }
        ScriptStep step;
        // `ranOut_` is tested first, so `next_` is not called again once it has returned false.
        if (!ranOut_ && next_(step)) {
            ++handedOut_;
            if (step.isClick()) {
                keys.point(step.x(), step.y());
            } else {
                keys.key(step.key());
            }
        } else {
            ranOut_ = true;
            // A pump that may not wait only notes the end; the run ends at a later one that may.
            if (mayWait) {
                endRunKeysRanOut();
            }
        }
    }
    void restore() override {}

  private:
    NextStep next_;
    AfterStep afterStep_;
    bool ranOut_ = false;
    std::size_t handedOut_ = 0;
    std::size_t reported_ = 0;
};

}  // namespace

std::unique_ptr<Presenter> makeStreamedScriptPresenter(NextStep next, AfterStep afterStep) {
    return std::make_unique<ScriptPresenter>(std::move(next), std::move(afterStep));
}

std::unique_ptr<Presenter> makeScriptPresenter(std::vector<ScriptStep> steps, AfterStep afterStep) {
    // The lambda owns the steps and its position, hence `mutable`: `at` has to advance from call
    // to call.
    auto next = [steps = std::move(steps), at = std::size_t{0}](ScriptStep& step) mutable {
        if (at == steps.size()) {
            return false;
        }
        step = steps[at++];
        return true;
    };
    return makeStreamedScriptPresenter(std::move(next), std::move(afterStep));
}

std::unique_ptr<Presenter> makeScriptPresenter(std::vector<Text> keys, AfterStep afterStep) {
    std::vector<ScriptStep> steps;
    steps.reserve(keys.size());
    for (const Text& key : keys) {
        // A key of more than two bytes throws here, before the first step is handed out.
        steps.emplace_back(key);
    }
    return makeScriptPresenter(std::move(steps), std::move(afterStep));
}

}  // namespace console
