// The queue between the presenter and pollKey: a ring that wraps round and grows.
#include "console/private/key_queue.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

using namespace console;

namespace {

// Keys of one byte, of byte 0 and a scan code, and longer texts (which no presenter sends, but
// which pass whole), by turns.
Text keyNumber(int n) {
    switch (n % 3) {
        case 0:
            return charText(n % 256);
        case 1:
            return Text{'\0', static_cast<char>(n % 256)};
        default: {
            Text text = "k";  // "k" + std::to_string(n) trips g++ 12's -Wrestrict at -O3
            return text + std::to_string(n);
        }
    }
}

// A point at x gives x % 4 keys.
std::vector<Text> keysOfPoint(int x, int y) {
    std::vector<Text> keys;
    for (int i = 0; i < x % 4; ++i) {
        keys.push_back(keyNumber(x * 4 + i + y));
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
// while wrapped, and slots that held a long key hold short ones later and the other way round;
// the keys must come out as a plain list of the same inputs gives them, a point's keys ahead of
// every later input.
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
                Text key = keyNumber(next++);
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
