// Keys and points delivered by the presenter and not yet taken by pollKey.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/keyboard.h"
#include "console/presenter.h"
#include "console/text.h"

namespace console {

class KeyQueue final : public KeySink {
  public:
    void key(std::string_view keyText) override { pushBack().setKey(keyText); }
    void point(int x, int y) override {
        Input& input = pushBack();
        input.isPoint = true;
        input.x = x;
        input.y = y;
    }
    void endOfInput() override { ended_ = true; }

    bool empty() const { return count_ == 0; }
    bool ended() const { return ended_; }

    // Whether a key is ready to be taken. A point at the front becomes its keys first: it is
    // translated only now, after every key before it has been acted on, so that the keys start
    // from where the game stands.
    bool keyReady();
    // The oldest key; empty if the inputs held only points that meant no key.
    Text take();

    void clear() {
        head_ = 0;
        count_ = 0;
    }
    void reset() { *this = KeyQueue{}; }

  private:
    struct Input {
        // A key text is one byte, or byte 0 and a scan code: kept in place. A longer text (no
        // presenter sends one) is kept whole.
        std::array<char, 2> bytes{};
        std::uint8_t length = 0;
        bool isPoint = false;
        bool isLong = false;
        bool fromPoint = false;  // one of the keys a point stood for
        int x = 0;
        int y = 0;
        Text longKey;

        void setKey(std::string_view text) {
            if (text.size() <= bytes.size()) {
                text.copy(bytes.data(), text.size());
                length = static_cast<std::uint8_t>(text.size());
            } else {
                isLong = true;
                longKey.assign(text);
            }
        }
        Text takeKey() { return isLong ? std::move(longKey) : Text(bytes.data(), length); }
    };

    // A fresh input after the last one, or before the first.
    Input& pushBack();
    Input& pushFront();
    Input& front() { return ring_[head_]; }
    void popFront() {
        head_ = (head_ + 1) & (ring_.size() - 1);
        --count_;
    }
    // Twice the room, the inputs kept in order: nothing typed is ever dropped.
    void grow();

    // The inputs in order from head_, wrapping round; the size is zero or a power of two. The
    // slots are used again and again: once the ring is large enough a key allocates nothing.
    std::vector<Input> ring_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    bool ended_ = false;
};

KeyQueue& keyQueue();

// The translator set by setPointKeys, or none.
PointKeys pointKeys();

}  // namespace console
