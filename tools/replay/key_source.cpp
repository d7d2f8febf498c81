/*
 * Hands out replay steps one at a time from an ordered list of parts, each either a run of ready
 * tokens or an open script file. Steps and clock tokens are both drawn through take(), which walks
 * the parts and, for a script, gathers characters into a token while fill() supplies blocks. Clock
 * tokens set the time of day and are never returned as steps. The first error stops the walk
 * through the parts for good.
 */
#include "tools/replay/key_source.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include "console/clock.h"
#include "tools/replay/replay_options.h"

namespace replay {

namespace {

constexpr std::size_t BlockBytes = 65536;

// A space, or a tab, line feed, vertical tab, form feed or carriage return.
bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The token as the error shows it: a control byte (a NUL would end the line) as \xNN.
std::string shown(std::string_view token) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (char c : token) {
        // Where char is signed, a byte from 0x80 up would be negative, pass the test below as a
        // control byte and index hex out of range.
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            out += {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

KeySource::KeySource(KeySource&& other) noexcept {
    *this = std::move(other);
}

KeySource& KeySource::operator=(KeySource&& other) noexcept {
    if (this != &other) {
        closeAll();
        // Leaves the source without parts, so its destructor cannot close descriptors that now
        // belong here.
        parts_ = std::exchange(other.parts_, {});
        part_ = other.part_;
        step_ = other.step_;
        buffer_ = std::move(other.buffer_);
        at_ = other.at_;
        end_ = other.end_;
        std::memcpy(token_, other.token_, sizeof token_);
        tokenLength_ = other.tokenLength_;
        ahead_ = std::move(other.ahead_);
        error_ = std::move(other.error_);
    }
    return *this;
}

KeySource::~KeySource() {
    closeAll();
}

void KeySource::closeAll() {
    for (Part& part : parts_) {
        if (part.fd >= 0) {
            ::close(part.fd);
            part.fd = -1;
        }
    }
}

void KeySource::add(console::ScriptToken token) {
    // Tokens added after a script start a new part, which keeps them behind it: key, key, script,
    // key makes three parts.
    if (parts_.empty() || parts_.back().script) {
        parts_.emplace_back();
    }
    parts_.back().steps.push_back(std::move(token));
}

void KeySource::addScript(int fd, std::string path) {
    parts_.push_back(Part{true, {}, fd, std::move(path)});
}

bool KeySource::next(console::ScriptStep& step) {
    console::ScriptToken token;
    while (take(token)) {
        if (token.kind != console::ScriptToken::Kind::Clock) {
            step = toStep(token);
            return true;
        }
        console::fixTimeOfDay(token.hundredths);
    }
    return false;
}

void KeySource::takeClockTokens() {
    console::ScriptToken token;
    while (take(token)) {
        if (token.kind != console::ScriptToken::Kind::Clock) {
            // The first token that is no clock token is kept for the next take(). If one is
            // already waiting, it is taken and put back, so clock tokens behind it stay unread
            // until it is used.
            ahead_ = std::move(token);
            return;
        }
        console::fixTimeOfDay(token.hundredths);
    }
}

bool KeySource::take(console::ScriptToken& token) {
    if (ahead_) {
        token = std::move(*ahead_);
        ahead_.reset();
        return true;
    }
    while (error_.empty() && part_ < parts_.size()) {
        Part& part = parts_[part_];
        if (!part.script && step_ < part.steps.size()) {
            token = part.steps[step_++];
            return true;
        }
        if (part.script && nextFromScript(part, token)) {
            return true;
        }
        ++part_;
        step_ = 0;
    }
    return false;
}

bool KeySource::nextFromScript(Part& part, console::ScriptToken& token) {
    for (;;) {
        // A token may straddle two blocks: its start is already in token_ when fill() overwrites
        // the buffer. After the last token, the next call finds tokenLength_ zero and returns
        // false, which moves take() on to the next part.
        if (at_ == end_ && !fill(part)) {
            // The end of the script ends its last token.
            return error_.empty() && tokenLength_ > 0 && endToken(token);
        }
        char c = buffer_[at_++];
        if (isSpace(c)) {
            if (tokenLength_ > 0) {
                return endToken(token);
            }
        } else if (tokenLength_ < sizeof token_) {
            token_[tokenLength_++] = c;
        } else {
            // token_ holds 18 characters, so the 19th without a space ends the replay here,
            // however long the run goes on.
            error_ = "quorbel-replay: not a key: '" +
                     shown(std::string_view(token_, tokenLength_)) + "...'";
            return false;
        }
    }
}

bool KeySource::endToken(console::ScriptToken& token) {
    std::string_view text(token_, tokenLength_);
    // Only the length is reset; text still views the bytes in token_, which the error below needs.
    tokenLength_ = 0;
    auto parsed = console::readScriptToken(text);
    if (!parsed) {
        error_ = "quorbel-replay: not a key: '" + shown(text) + "'";
        return false;
    }
    token = std::move(*parsed);
    return true;
}

// The next block of the script; false at its end (closed) or after a failed read (error_).
bool KeySource::fill(Part& part) {
    if (part.fd < 0) {
        return false;
    }
    buffer_.resize(BlockBytes);
    ssize_t count;
    do {
        count = ::read(part.fd, buffer_.data(), buffer_.size());
    } while (count < 0 && errno == EINTR);
    if (count > 0) {
        at_ = 0;
        end_ = static_cast<std::size_t>(count);
        return true;
    }
    // The message is built before close(), which may change errno.
    if (count < 0) {
        error_ =
            "quorbel-replay: cannot read key script '" + part.path + "': " + std::strerror(errno);
    }
    ::close(part.fd);
    part.fd = -1;
    return false;
}

}  // namespace replay
