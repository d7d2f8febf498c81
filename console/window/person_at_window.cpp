#include "console/window/person_at_window.h"

#include <sys/stat.h>
#include <unistd.h>

namespace console {

namespace {

bool isFileOrPipe(const struct stat& info) {
    return S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode);
}

// A closed stream counts as a person's: nothing is collected.
bool collected(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && isFileOrPipe(info);
}

}  // namespace

bool personAtWindow(int input, int output, int errorOutput) {
    struct stat info {};
    if (::fstat(input, &info) == 0 && (isFileOrPipe(info) || S_ISSOCK(info.st_mode))) {
        return false;  // a stream of keys
    }
    return ::isatty(input) || (!collected(output) && !collected(errorOutput));
}

}  // namespace console
