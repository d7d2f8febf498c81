// Presenters that show nothing: the plain headless one and the scripted one of tools and tests.
#include <cstddef>

#include "console/presenters.h"
#include "console/run.h"
#include "console/stdin_keys.h"

namespace console {

namespace {

class HeadlessPresenter final : public Presenter {
  public:
    void pump(const Frame&, KeySink& keys, bool mayWait) override {
        // Waiting for the next byte of input is no busy loop; a terminal on standard input
        // delivers its bytes line by line.
        input_.read(keys, mayWait ? -1 : 0);
    }
    void restore() override {}

  private:
    StdinKeys input_{0};
};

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
            stopRun();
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

std::unique_ptr<Presenter> makeHeadlessPresenter() {
    return std::make_unique<HeadlessPresenter>();
}

std::unique_ptr<Presenter> makeScriptPresenter(std::vector<Text> keys,
                                               std::function<void(std::size_t)> afterKey) {
    return std::make_unique<ScriptPresenter>(std::move(keys), std::move(afterKey));
}

}  // namespace console
