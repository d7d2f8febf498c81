#include "tools/replay/replay_options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "console/key_texts.h"

namespace replay {

const char* const Usage =
    "usage: quorbel-replay [OPTION]... KEY...  (-h, --help: its options and tokens)";

const char* const Help = R"(usage: quorbel-replay [OPTION]... KEY...

Runs the game headless, fed the keys in order, and reports its screen when they
run out (if the game ends first, as it stood just before the display was
restored). With no report option it only runs them, and its status says how the
game ended.

Options:
  --text          print the 30 rows of the text grid (UTF-8): a cell's
                  character while its pixels show exactly that glyph, a space
                  for a blank cell, a light shade (U+2591) for other pixels
  --colors        print the colour of each cell's character as a hex digit
                  (0-f), '.' for a blank cell, '#' for other pixels
  --board         print the board as the game describes it to the presenters
                  that read the screen aloud: a line a row, each cell '#' lit
                  or '.' dark, then 'frame ROW COLUMN' (from 1) or 'frame
                  none'; 'no board' on a screen without one
  --png FILE      write the screen as a 640x480 PNG in the VGA palette
  --clock HH:MM:SS.CC
                  fix the time of day (hours below 24), so that a random board
                  can be reproduced
  --keys FILE     read more tokens from FILE (a file or a pipe, read as the
                  game takes them), separated by white space, in its place
                  among the keys
  --palette       print the screen's 16 colours, one a line as RRGGBB, and exit
  -h, --help      print this help and exit

Keys (tokens; names in any case):
  Up Down Left Right Enter Esc   the keys the game tests
  c               one character stands for itself: 1, q, Q, x, a space...
  0xNN            the byte NN in hex (0x0d is Enter, 0x1b Escape, 0x03 Ctrl+C)
  ext:0xNN        an extended key: byte 0, then the scan code NN (ext:0x4d is
                  Right)
  click:X,Y       a click or a tap at screen pixel X,Y (X 0-639, Y 0-479,
                  decimal), turned into the keys it stands for on the screen
                  then shown, as in every presenter

Exit status: 0 when the keys ran out or the game ended normally (Q in play), 1
after a fatal run-time error, 2 for a bad option or token (in a key script, as
the game reaches it), a key script that cannot be read, or output that could
not be written.

Example: quorbel-replay --text 1 Right Right Enter Down Enter
)";

namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `text` is `lower` in any case; `lower` is in lower case.
bool equalsAnyCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (lowerAscii(text[i]) != lower[i]) {
            return false;
        }
    }
    return true;
}

bool startsAnyCase(std::string_view text, std::string_view lower) {
    return text.size() >= lower.size() && equalsAnyCase(text.substr(0, lower.size()), lower);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = lowerAscii(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::optional<int> hexByte(std::string_view text) {
    if (text.size() != 4 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X') ||
        hexDigit(text[2]) < 0 || hexDigit(text[3]) < 0) {
        return std::nullopt;
    }
    return hexDigit(text[2]) * 16 + hexDigit(text[3]);
}

// One to three decimal digits, nothing else.
std::optional<int> smallDecimal(std::string_view text) {
    if (text.empty() || text.size() > 3) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// HH:MM:SS.CC with hours below 24 and minutes and seconds below 60.
std::optional<long> parseClock(const std::string& text) {
    if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') {
        return std::nullopt;
    }
    for (std::size_t i : {0, 1, 3, 4, 6, 7, 9, 10}) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            return std::nullopt;
        }
    }
    long hours = std::stol(text.substr(0, 2)), minutes = std::stol(text.substr(3, 2));
    long seconds = std::stol(text.substr(6, 2)), hundredths = std::stol(text.substr(9, 2));
    if (hours > 23 || minutes > 59 || seconds > 59) {
        return std::nullopt;
    }
    return ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths;
}

// The step of a key token into `step`; false if it is none. The step is written in place:
// one made aside and copied was read back while its bytes were still being stored.
bool readStep(std::string_view token, console::ScriptStep& step);

bool addToken(Options& options, std::string_view token, std::string& error) {
    console::ScriptStep step;
    if (!readStep(token, step)) {
        error = "quorbel-replay: not a key: '" + std::string(token) + "'";
        return false;
    }
    options.keys.add(step);
    return true;
}

#ifdef _WIN32
constexpr int ScriptOpenFlags = O_RDONLY | O_BINARY;  // the bytes as they are, CR and all
#else
constexpr int ScriptOpenFlags = O_RDONLY | O_CLOEXEC;
#endif

// A key script open for reading. Only a regular file or a pipe is a script: a folder or a
// device would read as no keys at all, or as keys without end.
bool openScript(const std::string& path, Options& options, std::string& error) {
    auto failed = [&](const char* why) {
        error = "quorbel-replay: cannot read key script '" + path + "': " + why;
        return false;
    };
    int fd = ::open(path.c_str(), ScriptOpenFlags);
    if (fd < 0) {
        return failed(std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode))) {
        ::close(fd);
        return failed("not a regular file or a pipe");
    }
    options.keys.addScript(fd, path);
    return true;
}

bool readStep(std::string_view token, console::ScriptStep& step) {
    using console::ScriptStep;
    // The names of the keys that the game tests.
    static constexpr std::pair<std::string_view, std::string_view> Named[] = {
        {"up", console::UpArrow},       {"down", console::DownArrow}, {"left", console::LeftArrow},
        {"right", console::RightArrow}, {"enter", console::EnterKey}, {"esc", console::EscapeKey},
    };
    if (token.size() == 1) {  // no name is one character long
        step = ScriptStep(token);
        return true;
    }
    if (token.size() <= 5) {  // the longest name's length
        for (const auto& [named, text] : Named) {
            if (equalsAnyCase(token, named)) {
                step = ScriptStep(text);
                return true;
            }
        }
    }
    if (auto byte = hexByte(token)) {
        char text = static_cast<char>(*byte);
        step = ScriptStep(std::string_view(&text, 1));
        return true;
    }
    if (startsAnyCase(token, "ext:")) {
        if (auto code = hexByte(token.substr(4))) {
            const char text[] = {'\0', static_cast<char>(*code)};
            step = ScriptStep(std::string_view(text, 2));
            return true;
        }
    }
    // click:X,Y with X and Y plain decimal numbers on the screen.
    if (!startsAnyCase(token, "click:")) {
        return false;
    }
    std::string_view place = token.substr(6);
    std::size_t comma = place.find(',');
    if (comma == std::string_view::npos) {
        return false;
    }
    auto x = smallDecimal(place.substr(0, comma)), y = smallDecimal(place.substr(comma + 1));
    if (!x || !y || *x >= console::ScreenWidth || *y >= console::ScreenHeight) {
        return false;
    }
    step = ScriptStep::click(static_cast<std::int16_t>(*x), static_cast<std::int16_t>(*y));
    return true;
}

}  // namespace

std::optional<console::ScriptStep> parseScriptToken(std::string_view token) {
    console::ScriptStep step;
    if (!readStep(token, step)) {
        return std::nullopt;
    }
    return step;
}

std::optional<Options> parseOptions(const std::vector<std::string>& arguments, std::string& error) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        bool hasValue = i + 1 < arguments.size();
        if (argument == "-h" || argument == "--help") {
            options.help = true;
        } else if (argument == "--palette") {
            options.palette = true;
        } else if (argument == "--text") {
            options.text = true;
        } else if (argument == "--colors") {
            options.colors = true;
        } else if (argument == "--board") {
            options.board = true;
        } else if (argument == "--decode-only") {
            options.decodeOnly = true;
        } else if (argument == "--png" || argument == "--clock" || argument == "--keys") {
            if (!hasValue) {
                error = "quorbel-replay: " + argument + " needs a value";
                return std::nullopt;
            }
            const std::string& value = arguments[++i];
            if (argument == "--png") {
                options.pngPath = value;
            } else if (argument == "--clock") {
                options.clockHundredths = parseClock(value);
                if (!options.clockHundredths) {
                    error = "quorbel-replay: --clock wants HH:MM:SS.CC, not '" + value + "'";
                    return std::nullopt;
                }
            } else {
                if (!openScript(value, options, error)) {
                    return std::nullopt;
                }
            }
        } else if (argument.size() > 2 && argument.rfind("--", 0) == 0) {
            error = "quorbel-replay: unknown option '" + argument + "'";
            return std::nullopt;
        } else if (!addToken(options, argument, error)) {
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace replay
