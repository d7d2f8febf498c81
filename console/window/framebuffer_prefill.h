// Memory's pages allocated ahead of its first use, on a thread of its own.
#pragma once

#include <cstddef>
#include <thread>

namespace console {

// A window-sized framebuffer is fresh shared memory: drawn into the first time, it takes a
// page fault for every 4 KB page (docs/window.md has the cost). Started when the framebuffer
// is made, the pages are allocated while the window is being shown and the first screen drawn.
class FramebufferPrefill {
  public:
    FramebufferPrefill() = default;
    FramebufferPrefill(FramebufferPrefill&&) = default;
    FramebufferPrefill& operator=(FramebufferPrefill&&) = delete;
    ~FramebufferPrefill() { wait(); }

    // Starts allocating the pages of [begin, begin + size).
    void start(void* begin, std::size_t size);

    // Returns once the pages are there (or the kernel could not prefill them: they then come
    // one by one as before).
    void wait();

  private:
    std::thread worker_;
};

}  // namespace console
