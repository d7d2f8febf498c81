// A key sink that counts what passes on to another, for a presenter's pump that may sleep only
// when nothing was delivered.
#pragma once

#include <string_view>

#include "console/presenter.h"

namespace console {

class CountingSink final : public KeySink {
  public:
    explicit CountingSink(KeySink& inner) : inner_(inner) {}
    void key(std::string_view keyText) override {
        ++count_;
        inner_.key(keyText);
    }
    void point(int x, int y) override {
        ++count_;
        inner_.point(x, y);
    }
    void endOfInput() override {
        ++count_;
        inner_.endOfInput();
    }
    int count() const { return count_; }

  private:
    KeySink& inner_;
    int count_ = 0;
};

}  // namespace console
