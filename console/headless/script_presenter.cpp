// A key script: nothing is shown, and the keys are handed out one per poll until they run out.
#include "console/headless/headless.h"
#include "console/run.h"

namespace console {

namespace {

class ScriptPresenter final : public Presenter {
  public:
    ScriptPresenter(std::vector<Text> keys, std::function<void(std::size_t)> afterKey)
        : keys_(std::move(keys)), afterKey_(std::move(afterKey)) {}

    void pump(const Frame&, KeySink& keys, bool mayWait) override {
        if (afterKey_ && next_ > 0 && next_ != reported_) {
            reported_ = next_;
            afterKey_(next_);
        }
        if (next_ < keys_.size()) {
            keys.key(keys_[next_++]);
        } else if (mayWait) {
            endRunKeysRanOut();
        }
    }
    void restore() override {}

  private:
    std::vector<Text> keys_;
    std::function<void(std::size_t)> afterKey_;
    std::size_t next_ = 0;
    std::size_t reported_ = 0;
};

}  // namespace

std::unique_ptr<Presenter> makeScriptPresenter(std::vector<Text> keys,
                                               std::function<void(std::size_t)> afterKey) {
    return std::make_unique<ScriptPresenter>(std::move(keys), std::move(afterKey));
}

}  // namespace console
