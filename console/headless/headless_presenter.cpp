// Headless: nothing is shown, and the keys are the bytes of standard input.
#include "console/headless/headless.h"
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

}  // namespace

std::unique_ptr<Presenter> makeHeadlessPresenter() {
    return std::make_unique<HeadlessPresenter>();
}

}  // namespace console
