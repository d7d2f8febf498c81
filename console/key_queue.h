// Keys delivered by the presenter and not yet taken by pollKey.
#pragma once

#include <deque>

#include "console/presenter.h"
#include "console/text.h"

namespace console {

class KeyQueue final : public KeySink {
  public:
    void key(std::string_view keyText) override { keys_.emplace_back(keyText); }
    void endOfInput() override { ended_ = true; }

    bool empty() const { return keys_.empty(); }
    bool ended() const { return ended_; }
    Text take() {
        Text front = std::move(keys_.front());
        keys_.pop_front();
        return front;
    }
    void clear() { keys_.clear(); }
    void reset() { *this = KeyQueue{}; }

  private:
    std::deque<Text> keys_;
    bool ended_ = false;
};

KeyQueue& keyQueue();

}  // namespace console
