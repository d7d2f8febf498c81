/*
 * Inputs wait in a ring that doubles when full. Taking a key first turns points at the front into
 * their keys; the point is recorded, those keys are not.
 */
#include "console/private/key_queue.h"

#include <utility>

#include "console/private/recording.h"

namespace console {

KeyQueue::Input& KeyQueue::pushBack() {
    if (count_ == ring_.size()) {
        grow();
    }
    // The mask wraps the index, as the size is a power of two: head_ 14 and count_ 3 in 16 slots
    // give 17 & 15 = 1.
    Input& input = ring_[(head_ + count_) & (ring_.size() - 1)];
    input.isPoint = false;
    input.isLong = false;
    input.fromPoint = false;
    ++count_;
    return input;
}

KeyQueue::Input& KeyQueue::pushFront() {
    if (count_ == ring_.size()) {
        grow();
    }
    head_ = (head_ + ring_.size() - 1) & (ring_.size() - 1);
    Input& input = ring_[head_];
    input.isPoint = false;
    input.isLong = false;
    input.fromPoint = false;
    ++count_;
    return input;
}

void KeyQueue::grow() {
    std::vector<Input> larger(ring_.empty() ? 16 : ring_.size() * 2);
    for (std::size_t i = 0; i < count_; ++i) {
        larger[i] = std::move(ring_[(head_ + i) & (ring_.size() - 1)]);
    }
    ring_ = std::move(larger);
    head_ = 0;
}

bool KeyQueue::keyReady() {
    while (count_ > 0 && front().isPoint) {
        // Copied, since pushFront below may reuse this slot or grow the ring.
        Input point = front();
        popFront();
        recordPoint(point.x, point.y);
        if (PointKeys translate = pointKeys()) {
            std::vector<Text> keys = translate(point.x, point.y);
            // Last key first, so that they leave the queue in the translator's order.
            for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
                Input& input = pushFront();
                input.setKey(*key);
                input.fromPoint = true;
            }
        }
    }
    return count_ > 0;
}

Text KeyQueue::take() {
    if (!keyReady()) {
        return {};
    }
    bool fromPoint = front().fromPoint;
    Text key = front().takeKey();
    popFront();
    if (!fromPoint) {
        recordKey(key);
    }
    return key;
}

}  // namespace console
