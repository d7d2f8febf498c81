// The keys of a replay in their order: those of the command line and of each key script.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "console/headless/headless.h"
#include "console/script_tokens.h"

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

    void add(console::ScriptToken token);
    // The script open on `fd` (taken, closed at its end), named `path` in errors.
    void addScript(int fd, std::string path);

    // The next step into `step`; false once they have run out, or at a token that is no key
    // or a script that cannot be read, which error() then tells in one line. A clock token on
    // the way fixes the time of day (console::fixTimeOfDay).
    bool next(console::ScriptStep& step);
    // The game reads the clock: the clock tokens that come next fix the time it reads.
    void takeClockTokens();
    const std::string& error() const { return error_; }

  private:
    struct Part {
        bool script = false;
        std::vector<console::ScriptToken> steps;  // tokens of the command line, or for a script
        int fd = -1;                              // its file, -1 once it has ended
        std::string path;
    };
    bool take(console::ScriptToken& token);
    bool nextFromScript(Part& part, console::ScriptToken& token);
    bool fill(Part& part);
    bool endToken(console::ScriptToken& token);
    void closeAll();

    // No token is longer than clock:23:59:59.99; a longer run of characters is cut short here.
    static constexpr std::size_t LongestToken = 17;

    std::vector<Part> parts_;
    std::size_t part_ = 0;  // the part being handed out, and its next step
    std::size_t step_ = 0;
    std::vector<char> buffer_;  // what was read of the script and not yet taken
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    char token_[LongestToken + 1] = {};
    std::size_t tokenLength_ = 0;
    std::optional<console::ScriptToken> ahead_;  // read while looking for clock tokens
    std::string error_;
};

}  // namespace replay
