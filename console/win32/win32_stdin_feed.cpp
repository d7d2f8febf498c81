#include "console/win32/win32_stdin_feed.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace console {

namespace {
// A stream faster than the game must not fill the memory.
constexpr std::size_t MaxBuffered = 1 << 16;
}  // namespace

// Kept alive by the reading thread as well: a ReadFile that waits for ever cannot be called
// off everywhere (not on every Windows, nor under Wine), so that thread is left to end with
// the process.
struct Win32StdinFeed::Shared {
    std::mutex mutex;
    std::condition_variable drained;
    std::string bytes;  // read, not yet delivered
    bool ended = false;
    bool endDelivered = false;
    bool stopping = false;
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);  // manual reset
    ~Shared() { CloseHandle(ready); }
};

namespace {

void readLoop(std::shared_ptr<Win32StdinFeed::Shared> shared, HANDLE input) {
    char buffer[4096];
    for (;;) {
        {
            std::unique_lock lock(shared->mutex);
            shared->drained.wait(
                lock, [&] { return shared->stopping || shared->bytes.size() < MaxBuffered; });
            if (shared->stopping) {
                return;
            }
        }
        DWORD count = 0;
        // A pipe whose writer has gone fails with ERROR_BROKEN_PIPE: the end, as is 0 bytes.
        bool read = ReadFile(input, buffer, sizeof buffer, &count, nullptr) && count > 0;
        std::lock_guard lock(shared->mutex);
        if (read) {
            shared->bytes.append(buffer, count);
        } else {
            shared->ended = true;
        }
        SetEvent(shared->ready);
        if (!read) {
            return;
        }
    }
}

}  // namespace

Win32StdinFeed::Win32StdinFeed() : shared_(std::make_shared<Shared>()) {
    std::thread(readLoop, shared_, GetStdHandle(STD_INPUT_HANDLE)).detach();
}

Win32StdinFeed::~Win32StdinFeed() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
    }
    shared_->drained.notify_all();
}

HANDLE Win32StdinFeed::event() const {
    return shared_->ready;
}

void Win32StdinFeed::deliver(KeySink& keys) {
    std::string bytes;
    bool endNow = false;
    {
        std::lock_guard lock(shared_->mutex);
        bytes.swap(shared_->bytes);
        if (shared_->ended && !shared_->endDelivered) {
            shared_->endDelivered = endNow = true;
        }
        ResetEvent(shared_->ready);
    }
    shared_->drained.notify_all();
    for (char byte : bytes) {
        keys.key(std::string_view(&byte, 1));
    }
    if (endNow) {
        keys.endOfInput();
    }
}

}  // namespace console
