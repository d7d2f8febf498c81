#include "console/window/start_bound.h"

#include <fcntl.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "console/program_arguments.h"

extern char** environ;

namespace console {

namespace {

// Set for the program started again, to its own process id (which the start keeps), so that a
// child or a later run never takes it for its own.
constexpr const char* GaveUpVariable = "QUORBEL_WINDOW_GAVE_UP";

// The path the program was started by, kept by the kernel for it: the way to start it again
// where /proc is not mounted.
const char* startedAs() {
    return reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
}

}  // namespace

StartBound::StartBound(std::chrono::milliseconds limit, std::string failed,
                       const sigset_t& signalMask)
    : failed_(std::move(failed)),
      signalMask_(signalMask),
      mark_(std::string(GaveUpVariable) + "=" + std::to_string(::getpid())) {
    // SDL's video start runs with standard error on /dev/null (window_video.cpp), and may be
    // where the start waits: the program started again gets this one.
    stderr_ = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
    for (const char* argument : programArguments()) {
        arguments_.push_back(const_cast<char*>(argument));
    }
    if (arguments_.empty() && startedAs()) {
        arguments_.push_back(const_cast<char*>(startedAs()));
    }
    arguments_.push_back(nullptr);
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
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry) {
        if (!std::string_view(*entry).starts_with(std::string(GaveUpVariable) + "=")) {
            environment.push_back(*entry);
        }
    }
    environment.push_back(mark_.data());
    environment.push_back(nullptr);
    // The new program keeps this thread's mask: the one the process was started with.
    ::pthread_sigmask(SIG_SETMASK, &signalMask_, nullptr);
    if (arguments_.size() > 1) {
        ::execve("/proc/self/exe", arguments_.data(), environment.data());
        if (const char* path = startedAs()) {
            ::execve(path, arguments_.data(), environment.data());
        }
    }
    [[maybe_unused]] ssize_t written = ::write(2, failed_.data(), failed_.size());
    ::_exit(1);
}

}  // namespace console
