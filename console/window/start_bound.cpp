#include "console/window/start_bound.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

extern char** environ;

namespace console {

namespace {

// Set for the program started again, to its own process id (which the start keeps), so that a
// child or a later run never takes it for its own.
constexpr const char* GaveUpVariable = "QUORBEL_WINDOW_GAVE_UP";

}  // namespace

StartBound::StartBound(std::chrono::milliseconds limit, std::string note,
                       const sigset_t& signalMask)
    : note_(std::move(note)), signalMask_(signalMask) {
    // SDL's video start runs with standard error on /dev/null (window_video.cpp), and may be
    // where the start waits: the note and the program started again get this one.
    stderr_ = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
    watch_ = std::thread([this, limit] {
        std::unique_lock lock(mutex_);
        if (!stopped_.wait_for(lock, limit, [this] { return done_; })) {
            startAgain();
        }
    });
}

StartBound::~StartBound() {
    {
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    stopped_.notify_all();
    watch_.join();
    if (stderr_ >= 0) {
        ::close(stderr_);
    }
}

bool StartBound::gaveUp() {
    const char* mark = std::getenv(GaveUpVariable);
    if (!mark) {
        return false;
    }
    bool mine = std::string_view(mark) == std::to_string(::getpid());
    ::unsetenv(GaveUpVariable);
    return mine;
}

void StartBound::startAgain() {
    if (stderr_ >= 0) {
        ::dup2(stderr_, 2);
    }
    [[maybe_unused]] ssize_t written = ::write(2, note_.data(), note_.size());
    // The arguments as the program got them, NUL-separated.
    std::string line;
    int file = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    char chunk[4096];
    ssize_t got = 0;
    while (file >= 0 && (got = ::read(file, chunk, sizeof chunk)) > 0) {
        line.append(chunk, std::size_t(got));
    }
    if (file >= 0) {
        ::close(file);
    }
    std::vector<char*> arguments;
    for (std::size_t at = 0; at < line.size(); at += std::string_view(&line[at]).size() + 1) {
        arguments.push_back(&line[at]);
    }
    arguments.push_back(nullptr);
    std::string mark = std::string(GaveUpVariable) + "=" + std::to_string(::getpid());
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry) {
        if (!std::string_view(*entry).starts_with(std::string(GaveUpVariable) + "=")) {
            environment.push_back(*entry);
        }
    }
    environment.push_back(mark.data());
    environment.push_back(nullptr);
    // The new program keeps this thread's mask: the one the process was started with.
    ::pthread_sigmask(SIG_SETMASK, &signalMask_, nullptr);
    if (arguments.size() > 1) {
        ::execve("/proc/self/exe", arguments.data(), environment.data());
    }
    ::_exit(1);  // the note said why
}

}  // namespace console
