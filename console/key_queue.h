// Keys and points delivered by the presenter and not yet taken by pollKey.
#pragma once

#include <deque>

#include "console/keyboard.h"
#include "console/presenter.h"
#include "console/text.h"

namespace console {

class KeyQueue final : public KeySink {
  public:
    void key(std::string_view keyText) override { inputs_.push_back(Input{Text(keyText)}); }
    void point(int x, int y) override { inputs_.push_back(Input{{}, true, x, y}); }
    void endOfInput() override { ended_ = true; }

    bool empty() const { return inputs_.empty(); }
    bool ended() const { return ended_; }

    // Whether a key is ready to be taken. A point at the front becomes its keys first: it is
    // translated only now, after every key before it has been acted on, so that the keys start
    // from where the game stands.
    bool keyReady();
    // The oldest key; empty if the inputs held only points that meant no key.
    Text take();

    void clear() { inputs_.clear(); }
    void reset() { *this = KeyQueue{}; }

  private:
    struct Input {
        Text key;
        bool isPoint = false;
        int x = 0;
        int y = 0;
    };
    std::deque<Input> inputs_;
    bool ended_ = false;
};

KeyQueue& keyQueue();

// The translator set by setPointKeys, or none.
PointKeys pointKeys();

}  // namespace console
