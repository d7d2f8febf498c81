/*
 * Polls the descriptor and passes on at most one buffer of bytes per call, each byte as its own
 * key, until the end or a lasting error sets ended_ and is reported.
 */
#include "console/stdin_keys.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace console {

bool stdinIsKeyStream() {
    struct stat info {};
    if (fstat(0, &info) != 0) {
        return false;
    }
    return S_ISFIFO(info.st_mode) || S_ISREG(info.st_mode) || S_ISSOCK(info.st_mode);
}

void StdinKeys::read(KeySink& keys, int timeoutMs) {
    if (ended_) {
        return;
    }
    pollfd watch{fd_, POLLIN, 0};
    int ready = ::poll(&watch, 1, timeoutMs);
    if (ready <= 0) {
        // A timeout (0) or an interrupting signal (EINTR) is not the end: a later call tries
        // again.
        if (ready < 0 && errno != EINTR) {
            ended_ = true;
            keys.endOfInput();
        }
        return;
    }
    char buffer[4096];
    ssize_t count = ::read(fd_, buffer, sizeof buffer);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
        return;
    }
    if (count <= 0) {
        ended_ = true;
        keys.endOfInput();
        return;
    }
    for (ssize_t i = 0; i < count; ++i) {
        keys.key(std::string_view(&buffer[i], 1));
    }
}

}  // namespace console
