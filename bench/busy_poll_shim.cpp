// The busy-polling reference of the benchmark: preloaded into an unchanged program, it turns
// the program's own waits for an event (poll, ppoll, select, pselect, epoll_wait) on its main
// thread into a check that returns at once, so the program's key loop spins as it would with a
// presenter that never sleeps. Waits made inside shared libraries are passed on unchanged:
// there they are part of one request (Xlib waiting for the X server's reply), and a check that
// comes back empty would fail the request.
#include <dlfcn.h>
#include <link.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/select.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <ctime>

namespace {

template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

struct Span {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};

// The first object dl_iterate_phdr reports is the program itself.
int firstObject(dl_phdr_info* info, std::size_t, void* data) {
    auto* span = static_cast<Span*>(data);
    span->begin = UINTPTR_MAX;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& header = info->dlpi_phdr[i];
        if (header.p_type == PT_LOAD) {
            std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
            span->begin = start < span->begin ? start : span->begin;
            span->end = start + header.p_memsz > span->end ? start + header.p_memsz : span->end;
        }
    }
    return 1;
}

// The program's key loop runs on its main thread; helper threads that wait for a signal or for
// standard input are not the loop, and made to spin they would only add a core of their own.
bool fromProgram(void* caller) {
    static const Span program = [] {
        Span span;
        dl_iterate_phdr(firstObject, &span);
        return span;
    }();
    auto address = reinterpret_cast<std::uintptr_t>(caller);
    return address >= program.begin && address < program.end && gettid() == getpid();
}

}  // namespace

extern "C" {

int poll(pollfd* fds, nfds_t count, int timeoutMs) {
    static auto next = real<int (*)(pollfd*, nfds_t, int)>("poll");
    return next(fds, count, fromProgram(__builtin_return_address(0)) ? 0 : timeoutMs);
}

int ppoll(pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t* mask) {
    static auto next = real<int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*)>("ppoll");
    timespec zero{0, 0};
    return next(fds, count, fromProgram(__builtin_return_address(0)) ? &zero : timeout, mask);
}

int select(int count, fd_set* read, fd_set* write, fd_set* except, timeval* timeout) {
    static auto next = real<int (*)(int, fd_set*, fd_set*, fd_set*, timeval*)>("select");
    timeval zero{0, 0};
    return next(count, read, write, except,
                fromProgram(__builtin_return_address(0)) ? &zero : timeout);
}

int pselect(int count, fd_set* read, fd_set* write, fd_set* except, const timespec* timeout,
            const sigset_t* mask) {
    static auto next =
        real<int (*)(int, fd_set*, fd_set*, fd_set*, const timespec*, const sigset_t*)>("pselect");
    timespec zero{0, 0};
    return next(count, read, write, except,
                fromProgram(__builtin_return_address(0)) ? &zero : timeout, mask);
}

int epoll_wait(int epoll, epoll_event* events, int count, int timeoutMs) {
    static auto next = real<int (*)(int, epoll_event*, int, int)>("epoll_wait");
    return next(epoll, events, count, fromProgram(__builtin_return_address(0)) ? 0 : timeoutMs);
}

}  // extern "C"
