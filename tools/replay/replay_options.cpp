#include "tools/replay/replay_options.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

#include "console/key_texts.h"

namespace replay {

const char* const Usage =
    "usage: quorbel-replay [--clock HH:MM:SS.CC] [--png FILE] [--text] [--colors] "
    "[--keys FILE] KEY... (--help: every option and token)";

const char* const Help = R"(usage: quorbel-replay [OPTION]... KEY...

Runs the game headless, fed the keys in order, and reports its screen when they run out (if the
game ends first, as it stood just before the display was restored). With no report option it
only runs them, and its status says how the game ended.

Options:
  --text          print the 30 rows of the text grid (UTF-8): a cell's character while its
                  pixels show exactly that glyph, a space for a blank cell, a light shade (U+2591)
                  for other pixels
  --colors        print the colour of each cell's character as a hex digit (0-f), '.' for a
                  blank cell, '#' for other pixels
  --png FILE      write the screen as a 640x480 PNG in the VGA palette
  --clock HH:MM:SS.CC
                  fix the time of day (hours below 24), so that a random board can be reproduced
  --keys FILE     read more tokens from FILE, separated by white space, in its place among the keys
  --help          print this help and exit

Keys (tokens; names in any case):
  Up Down Left Right Enter Esc   the keys the game tests
  c               one character stands for itself: 1, q, Q, x, a space...
  0xNN            the byte NN in hex (0x0d is Enter, 0x1b Escape, 0x03 Ctrl+C)
  ext:0xNN        an extended key: byte 0, then the scan code NN (ext:0x4d is Right)
  click:X,Y       a click or a tap at screen pixel X,Y (X 0-639, Y 0-479, decimal), turned into
                  the keys it stands for on the screen then shown, as in every presenter

Exit status: 0 when the keys ran out or the game ended normally (Q in play), 1 after a fatal
run-time error, 2 for a bad option or token, or a report that could not be written.

Example: quorbel-replay --text 1 Right Right Enter Down Enter
)";

namespace {

std::string lowered(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::optional<int> hexByte(const std::string& text) {
    if (text.size() != 4 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X') ||
        !std::isxdigit(static_cast<unsigned char>(text[2])) ||
        !std::isxdigit(static_cast<unsigned char>(text[3]))) {
        return std::nullopt;
    }
    return std::stoi(text.substr(2), nullptr, 16);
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

bool addToken(Options& options, const std::string& token, std::string& error) {
    auto key = parseScriptToken(token);
    if (!key) {
        error = "quorbel-replay: not a key: '" + token + "'";
        return false;
    }
    options.keys.push_back(std::move(*key));
    return true;
}

}  // namespace

std::optional<console::Text> parseKeyToken(const std::string& token) {
    using console::charText;
    // The names of the keys that the game tests.
    static constexpr std::pair<std::string_view, std::string_view> Named[] = {
        {"up", console::UpArrow},       {"down", console::DownArrow}, {"left", console::LeftArrow},
        {"right", console::RightArrow}, {"enter", console::EnterKey}, {"esc", console::EscapeKey},
    };
    std::string name = lowered(token);
    for (const auto& [named, text] : Named) {
        if (name == named) {
            return console::Text(text);
        }
    }
    if (token.size() == 1)
        return token;
    if (auto byte = hexByte(token))
        return charText(*byte);
    if (name.rfind("ext:", 0) == 0) {
        if (auto code = hexByte(token.substr(4)))
            return console::extendedKey(static_cast<unsigned char>(*code));
    }
    return std::nullopt;
}

std::optional<console::ScriptStep> parseScriptToken(const std::string& token) {
    if (auto key = parseKeyToken(token)) {
        return console::ScriptStep{std::move(*key)};
    }
    // click:X,Y with X and Y plain decimal numbers on the screen.
    int x = 0, y = 0;
    char comma = 0;
    std::size_t used = 0;
    if (lowered(token.substr(0, 6)) != "click:" ||
        std::sscanf(token.c_str() + 6, "%3d%c%3d%zn", &x, &comma, &y, &used) != 3 || comma != ',' ||
        6 + used != token.size() || x < 0 || y < 0 || x >= console::ScreenWidth ||
        y >= console::ScreenHeight ||
        token.find_first_not_of("0123456789,", 6) != std::string::npos) {
        return std::nullopt;
    }
    return console::ScriptStep{
        {}, true, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

std::optional<Options> parseOptions(const std::vector<std::string>& arguments, std::string& error) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        bool hasValue = i + 1 < arguments.size();
        if (argument == "--help") {
            options.help = true;
        } else if (argument == "--text") {
            options.text = true;
        } else if (argument == "--colors") {
            options.colors = true;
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
                std::ifstream file(value);
                if (!file) {
                    error = "quorbel-replay: cannot read key script '" + value + "'";
                    return std::nullopt;
                }
                std::string token;
                while (file >> token) {
                    if (!addToken(options, token, error)) {
                        return std::nullopt;
                    }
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
