// The busy-polling reference of the benchmark: preloaded into an unchanged program, it turns
// every wait for an event (poll, ppoll, select, pselect, epoll_wait) into a check that returns
// at once, so the program's key loop spins as the game's own loop would without a presenter
// that sleeps.
#include <dlfcn.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/select.h>

#include <ctime>

namespace {
template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" {

int poll(pollfd* fds, nfds_t count, int) {
    static auto next = real<int (*)(pollfd*, nfds_t, int)>("poll");
    return next(fds, count, 0);
}

int ppoll(pollfd* fds, nfds_t count, const timespec*, const sigset_t* mask) {
    static auto next = real<int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*)>("ppoll");
    timespec zero{0, 0};
    return next(fds, count, &zero, mask);
}

int select(int count, fd_set* read, fd_set* write, fd_set* except, timeval*) {
    static auto next = real<int (*)(int, fd_set*, fd_set*, fd_set*, timeval*)>("select");
    timeval zero{0, 0};
    return next(count, read, write, except, &zero);
}

int pselect(int count, fd_set* read, fd_set* write, fd_set* except, const timespec*,
            const sigset_t* mask) {
    static auto next =
        real<int (*)(int, fd_set*, fd_set*, fd_set*, const timespec*, const sigset_t*)>("pselect");
    timespec zero{0, 0};
    return next(count, read, write, except, &zero, mask);
}

int epoll_wait(int epoll, epoll_event* events, int count, int) {
    static auto next = real<int (*)(int, epoll_event*, int, int)>("epoll_wait");
    return next(epoll, events, count, 0);
}

}  // extern "C"
