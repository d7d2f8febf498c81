// Whether the fatal-error report waits for a key, judged from real standard streams: the
// window is the screen, so only keys and output that a script handles mean nobody is there.
#include "console/window/person_at_window.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace console {
namespace {

// One open descriptor of each kind a standard stream can be.
class Streams {
  public:
    // Opens the descriptors under the names the cases use. Ends that only have to exist for
    // another one to work go to keep() without a name.
    Streams() {
        int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
        // The named stream is the slave side of a pseudo-terminal, so the test needs no real one.
        // The master stays open because closing it would hang up the slave. O_NOCTTY keeps either
        // from becoming the test's controlling terminal.
        if (terminal >= 0 && ::grantpt(terminal) == 0 && ::unlockpt(terminal) == 0) {
            open("terminal", ::open(::ptsname(terminal), O_RDWR | O_NOCTTY));
        }
        keep(terminal);
        open("null", ::open("/dev/null", O_RDWR));
        // mkstemp writes the final name into this array, so it cannot be a string literal. The
        // name is removed at once; the file lives on until its descriptor is closed.
        char path[] = "/tmp/person-at-window-XXXXXX";
        int file = ::mkstemp(path);
        ::unlink(path);
        open("file", file);
        int pipeEnds[2];
        if (::pipe(pipeEnds) == 0) {
            open("pipe", pipeEnds[0]);
            keep(pipeEnds[1]);
        }
        int socketEnds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, socketEnds) == 0) {
            open("socket", socketEnds[0]);
            keep(socketEnds[1]);
        }
    }
    ~Streams() {
        for (int fd : open_) {
            ::close(fd);
        }
    }
    // Throws std::out_of_range for a kind that was never named, instead of adding it as descriptor
    // 0.
    int operator[](const std::string& kind) const { return named_.at(kind); }

  private:
    // A failed open is named too, as -1, so that the test can say which kind is missing.
    void open(const std::string& kind, int fd) {
        named_[kind] = fd;
        keep(fd);
    }
    void keep(int fd) {
        if (fd >= 0) {
            open_.push_back(fd);
        }
    }
    std::map<std::string, int> named_;
    std::vector<int> open_;
};

// The three streams are given by their names in Streams.
struct StreamsCase {
    const char* what;
    const char *input, *output, *errorOutput;
    bool person;
};

TEST(PersonAtWindow, KeysOrOutputThatAScriptHandlesMeanNobodyIsThere) {
    Streams streams;
    for (const char* kind : {"terminal", "null", "file", "pipe", "socket"}) {
        ASSERT_GE(streams[kind], 0) << kind;
    }
    // A terminal as input settles it: somebody is there even with the output in a file and the
    // errors in a pipe. Input from a pipe, file or socket means nobody is. With null input the
    // outputs decide: a file or pipe on either one means a script, but a socket does not, since a
    // desktop session may send output to the journal through one.
    const StreamsCase cases[] = {
        {"started in a terminal", "terminal", "terminal", "terminal", true},
        {"by hand, the output to a log", "terminal", "file", "pipe", true},
        {"from a desktop menu", "null", "null", "null", true},
        {"from a desktop menu, the output to the journal", "null", "socket", "socket", true},
        {"no keys, output in a terminal", "null", "terminal", "terminal", true},
        {"keys piped in", "pipe", "terminal", "terminal", false},
        {"keys from a file", "file", "terminal", "terminal", false},
        {"keys from a socket", "socket", "null", "null", false},
        {"output collected in a file", "null", "file", "null", false},
        {"output collected by a pipe", "null", "pipe", "terminal", false},
        {"errors collected", "null", "null", "file", false},
    };
    for (const StreamsCase& c : cases) {
        EXPECT_EQ(personAtWindow(streams[c.input], streams[c.output], streams[c.errorOutput]),
                  c.person)
            << c.what;
    }
}

}  // namespace
}  // namespace console
