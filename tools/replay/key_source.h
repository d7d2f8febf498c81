// The keys of a replay in their order: those of the command line and of each key script.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "console/headless/headless.h"

namespace replay {

// A key script is read a block at a time as the game takes its keys, never whole, so that a
// script without end (a pipe) costs no more memory than a short one.
class KeySource {
  public:
    KeySource() = default;
    KeySource(KeySource&& other) noexcept;
    KeySource& operator=(KeySource&& other) noexcept;
    KeySource(const KeySource&) = delete;
    KeySource& operator=(const KeySource&) = delete;
    ~KeySource();

    void add(const console::ScriptStep& step);
    // The script open on `fd` (taken, closed at its end), named `path` in errors.
    void addScript(int fd, std::string path);

    // The next step into `step`; false once they have run out, or at a token that is no key
    // or a script that cannot be read, which error() then tells in one line.
    bool next(console::ScriptStep& step);
    const std::string& error() const { return error_; }

  private:
    struct Part {
        bool script = false;
        std::vector<console::ScriptStep> steps;  // keys of the command line, or for a script
        int fd = -1;                             // its file, -1 once it has ended
        std::string path;
    };
    bool nextFromScript(Part& part, console::ScriptStep& step);
    bool fill(Part& part);
    bool endToken(console::ScriptStep& step);
    void closeAll();

    // No token is longer than click:639,479; a longer run of characters is cut short here.
    static constexpr std::size_t LongestToken = 16;

    std::vector<Part> parts_;
    std::size_t part_ = 0;  // the part being handed out, and its next step
    std::size_t step_ = 0;
    std::vector<char> buffer_;  // what was read of the script and not yet taken
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    char token_[LongestToken + 1] = {};
    std::size_t tokenLength_ = 0;
    std::string error_;
};

}  // namespace replay
