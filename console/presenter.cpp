#include "console/presenter.h"

#include <thread>

namespace console {

namespace {

// Stands in until a presenter is set: shows nothing and has no keys to give.
class NoPresenter final : public Presenter {
  public:
    void pump(const Frame&, KeySink& keys, bool) override { keys.endOfInput(); }
    void restore() override {}
};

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
        current() = std::make_unique<NoPresenter>();
    }
    return *current();
}

}  // namespace console
