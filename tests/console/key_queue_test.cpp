// The queue between the presenter and pollKey: a ring that wraps round and grows.
#include "console/key_queue.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

using namespace console;

namespace {

// A point at x gives x % 4 keys.
std::vector<Text> keysOfPoint(int x, int y) {
    std::vector<Text> keys;
    for (int i = 0; i < x % 4; ++i) {
        keys.push_back("p" + std::to_string(x) + "," + std::to_string(y) + "/" + std::to_string(i));
    }
    return keys;
}

class KeyQueueTest : public testing::Test {
  protected:
    void SetUp() override { setPointKeys(keysOfPoint); }
    void TearDown() override { setPointKeys(before_); }

  private:
    PointKeys before_ = pointKeys();
};

// Pushes and takes in a random mix, the queue's length wandering between empty and a few
// hundred, so that the oldest input passes the ring's end again and again and the ring grows
// while wrapped; the keys must come out as a plain list of the same inputs gives them, a
// point's keys ahead of every later input.
TEST_F(KeyQueueTest, KeepsTheOrderAcrossWrapsAndGrowth) {
    KeyQueue queue;
    struct Input {
        Text key;
        bool isPoint;
        int x;
    };
    std::deque<Input> model;
    std::mt19937 random(7);
    int next = 0;
    for (int round = 0; round < 20000; ++round) {
        // Mostly pushes for a while, then mostly takes.
        bool filling = (round / 500) % 2 == 0;
        if (random() % 10 < (filling ? 7u : 3u)) {
            if (random() % 5 == 0) {
                int x = next++;
                queue.point(x, 1);
                model.push_back({{}, true, x});
            } else {
                Text key = "k" + std::to_string(next++);
                queue.key(key);
                model.push_back({key, false, 0});
            }
        } else {
            while (!model.empty() && model.front().isPoint) {
                int x = model.front().x;
                model.pop_front();
                std::vector<Text> keys = keysOfPoint(x, 1);
                for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
                    model.push_front({*key, false, 0});
                }
            }
            Text expected = model.empty() ? Text() : model.front().key;
            if (!model.empty()) {
                model.pop_front();
            }
            ASSERT_EQ(queue.keyReady(), !expected.empty()) << "round " << round;
            ASSERT_EQ(queue.take(), expected) << "round " << round;
        }
        ASSERT_EQ(queue.empty(), model.empty()) << "round " << round;
    }
}

TEST_F(KeyQueueTest, DropsNothingHoweverManyWait) {
    KeyQueue queue;
    for (int i = 0; i < 100000; ++i) {
        queue.key(charText(i % 256));
    }
    for (int i = 0; i < 100000; ++i) {
        ASSERT_EQ(queue.take(), charText(i % 256)) << "key " << i;
    }
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.take(), "");
}

TEST_F(KeyQueueTest, ClearDropsTheKeysAndKeepsTheEndOfInput) {
    KeyQueue queue;
    queue.key("a");
    queue.point(3, 0);
    queue.endOfInput();
    queue.clear();
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(queue.ended());
    queue.key("b");
    EXPECT_EQ(queue.take(), "b");
    queue.reset();
    EXPECT_TRUE(queue.empty());
    EXPECT_FALSE(queue.ended());
}

}  // namespace
