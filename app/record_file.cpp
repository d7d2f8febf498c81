#include "app/record_file.h"

#include <cerrno>

#include "console/script_tokens.h"

namespace {
// Tokens go on lines of about this many characters, so that the script is easy to read.
constexpr std::size_t LineLength = 72;
}  // namespace

bool RecordFile::open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr;
}

bool RecordFile::close() {
    if (!file_) {
        return true;
    }
    if (lineLength_ > 0) {
        put("\n");
    }
    bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (error_ == 0 && !closed) {
        error_ = errno;
    }
    errno = error_;
    return error_ == 0;
}

void RecordFile::key(std::string_view keyText) {
    write(console::keyToken(keyText));
}

void RecordFile::point(int x, int y) {
    write(console::pointToken(x, y));
}

void RecordFile::timeOfDay(long hundredths) {
    write(console::clockToken(hundredths));
}

// Each token is written out at once, after the space or line end before it, so that a run that
// ends by a signal leaves a script of whole tokens.
void RecordFile::write(const std::string& token) {
    std::string text;
    if (lineLength_ > 0 && lineLength_ + 1 + token.size() > LineLength) {
        text = "\n";
        lineLength_ = 0;
    } else if (lineLength_ > 0) {
        text = " ";
        ++lineLength_;
    }
    text += token;
    lineLength_ += token.size();
    put(text);
}

void RecordFile::put(const std::string& text) {
    if (!file_ || error_ != 0) {
        return;
    }
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
        error_ = errno != 0 ? errno : EIO;
    }
}
