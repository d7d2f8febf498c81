// Standard input as keys on Windows: the same bytes, read in binary mode (no CR-LF change, no
// Ctrl+Z as an end), and a pipe asked how much it holds, for the reads that must not wait.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "console/stdin_keys.h"

namespace console {

namespace {

HANDLE handleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

}  // namespace

bool stdinIsKeyStream() {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD type = GetFileType(input);
    return type == FILE_TYPE_PIPE || type == FILE_TYPE_DISK;
}

void StdinKeys::read(KeySink& keys, int timeoutMs) {
    if (ended_) {
        return;
    }
    _setmode(fd_, _O_BINARY);
    HANDLE input = handleOf(fd_);
    if (timeoutMs == 0 && GetFileType(input) == FILE_TYPE_PIPE) {
        DWORD waiting = 0;
        // A pipe whose writer has gone answers with an error: its end, which the read reports.
        if (PeekNamedPipe(input, nullptr, 0, nullptr, &waiting, nullptr) && waiting == 0) {
            return;
        }
    }
    char buffer[4096];
    int count = ::_read(fd_, buffer, sizeof buffer);
    if (count <= 0) {
        ended_ = true;
        keys.endOfInput();
        return;
    }
    for (int i = 0; i < count; ++i) {
        keys.key(std::string_view(&buffer[i], 1));
    }
}

}  // namespace console
