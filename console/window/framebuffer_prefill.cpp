/*
 * Has the kernel allocate a memory range's pages on a worker thread, which wait() joins.
 */
#include "console/window/framebuffer_prefill.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace console {

void FramebufferPrefill::start(void* begin, std::size_t size) {
    wait();
    auto start = reinterpret_cast<std::uintptr_t>(begin);
    auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // madvise needs a page-aligned start: with 4096-byte pages, 0x12345 becomes 0x12000 and the
    // length grows by 0x345.
    std::uintptr_t first = start & ~(page - 1);
    std::size_t length = start + size - first;
    worker_ = std::thread([first, length] {
        // Linux 5.14 and later; elsewhere EINVAL, and nothing changes.
        ::madvise(reinterpret_cast<void*>(first), length, MADV_POPULATE_WRITE);
    });
}

void FramebufferPrefill::wait() {
    if (worker_.joinable()) {
        worker_.join();
    }
}

}  // namespace console
