/*
 * Feeds bytes through a pipe into a StdinFeed and checks what reaches a KeySink. A writer thread
 * fills the pipe while the test thread polls deliver, so the sink is touched by the test thread
 * alone. A second case destroys a feed whose pipe stays silent.
 */
#include "console/stdin_feed.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace console {
namespace {

struct Collected final : KeySink {
    std::string bytes;
    // A count rather than a flag, so that a repeated end shows.
    int ends = 0;
    void key(std::string_view keyText) override {
        EXPECT_EQ(keyText.size(), 1u);
        bytes += keyText;
    }
    void point(int, int) override { ADD_FAILURE() << "standard input gives no points"; }
    void endOfInput() override { ++ends; }
};

// Delivers until `done` holds, or fails after a generous deadline.
template <typename Done>
void deliverUntil(StdinFeed& feed, Collected& keys, Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "got " << keys.bytes.size();
        feed.deliver(keys);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(StdinFeed, DeliversEveryByteInOrderThenTheEndOnce) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // Declared before the feed, whose callback refers to it, so it outlives the feed.
    std::atomic<int> wakes = 0;
    StdinFeed feed([&] { ++wakes; }, pipeEnds[0]);
    // More than the feed buffers at once, so that it has to wait for deliveries.
    std::string sent;
    for (int i = 0; i < 300000; ++i) {
        // The i / 256 term shifts each 256-byte block by one: byte 0 is 0, byte 256 is 1792 + 1,
        // which wraps to 1. A lost or swapped block therefore shows.
        sent += static_cast<char>(i * 7 + i / 256);
    }
    std::thread writer([&] {
        for (std::size_t at = 0; at < sent.size();) {
            ssize_t count = ::write(pipeEnds[1], sent.data() + at, sent.size() - at);
            ASSERT_GT(count, 0);
            at += static_cast<std::size_t>(count);
        }
        ::close(pipeEnds[1]);
    });
    Collected keys;
    deliverUntil(feed, keys, [&] { return keys.ends > 0; });
    writer.join();
    // One more delivery after the end must add neither bytes nor a second end.
    feed.deliver(keys);
    EXPECT_EQ(keys.bytes == sent, true) << "got " << keys.bytes.size() << " bytes";
    EXPECT_EQ(keys.ends, 1);
    EXPECT_GE(wakes.load(), 1);
    ::close(pipeEnds[0]);
}

TEST(StdinFeed, StopsWhileWaitingForInput) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    {
        // The write end stays open, so neither a byte nor an end can arrive to release a blocked
        // read.
        StdinFeed feed([] {}, pipeEnds[0]);
        Collected keys;
        feed.deliver(keys);
        EXPECT_EQ(keys.bytes, "");
        EXPECT_EQ(keys.ends, 0);
    }  // must not hang in the reading thread
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

}  // namespace
}  // namespace console
