/*
 * Turns the command line into an Options value in one pass from left to right, and holds the usage
 * and help texts. Flags and option values fill plain fields, while key tokens and scripts go into
 * `options.keys` in the order they appear. Tokens given as arguments are decoded at once, but a
 * script is only opened here and handed on as a descriptor. Each failing helper fills `error` with
 * a whole line, and parseOptions then returns nullopt, so no half-filled Options gets out.
 */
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

#include "console/script_tokens.h"

namespace replay {

// The extern declarations in the header give Usage and Help external linkage; without that
// include, these const pointers would be local to this file.
const char* const Usage =
    "usage: quorbel-replay [OPTION]... KEY...  (-h, --help: its options and tokens)";

// A raw string, so its line breaks and indentation are printed as they stand. The limits it quotes
// are kept elsewhere and must change together with it: 1-65535 in parseMilliseconds, the default
// 250 in Options::frameMs.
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
  --apng FILE     write the run as an animated PNG: the screen before the first
                  key, then the screen after each key (a click counts as one),
                  each frame exactly what --png gives for the keys so far; a
                  key that changes nothing adds its time to the frame before
  --frame-ms MS   how long each key's frame is shown (1-65535, default 250)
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
  clock:HH:MM:SS.CC
                  the time of day the game reads from here on, as --clock
                  sets it; right after a key, it is the time the game reads
                  for that key (quorbel --record writes one after the key
                  that made a random board)

Exit status: 0 when the keys ran out or the game ended normally (Q in play), 1
after a fatal run-time error, 2 for a bad option or token (in a key script, as
the game reaches it), a key script that cannot be read, or output that could
not be written.

Example: quorbel-replay --text 1 Right Right Enter Down Enter
)";

namespace {

// Takes keys, clicks and clock tokens alike: all three join the same queue, so a clock token keeps
// its place between the keys around it.
bool addToken(Options& options, std::string_view token, std::string& error) {
    auto read = console::readScriptToken(token);
    if (!read) {
        error = "quorbel-replay: not a key: '" + std::string(token) + "'";
        return false;
    }
    options.keys.add(std::move(*read));
    return true;
}

// A whole number of milliseconds from 1 to 65535, as an animated PNG's frame can last.
std::optional<int> parseMilliseconds(const std::string& text) {
    // Five digits at most keep std::stoi in range, since 99999 fits an int, and the digits-only
    // test rules out signs, spaces and trailing text. Neither an empty nor an overlong text can
    // make it throw.
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    int value = std::stoi(text);
    // Five digits can still be out of range: "0" and "65536" get this far and are refused here,
    // while "00250" gives 250.
    return value >= 1 && value <= 65535 ? std::optional<int>(value) : std::nullopt;
}

#ifdef _WIN32
constexpr int ScriptOpenFlags = O_RDONLY | O_BINARY;  // the bytes as they are, CR and all
#else
// O_CLOEXEC keeps the descriptor from leaking into a program started by exec while the script is
// still open.
constexpr int ScriptOpenFlags = O_RDONLY | O_CLOEXEC;
#endif

// A key script open for reading. Only a regular file or a pipe is a script: a folder or a
// device would read as no keys at all, or as keys without end.
bool openScript(const std::string& path, Options& options, std::string& error) {
    auto failed = [&](const char* why) {
        error = "quorbel-replay: cannot read key script '" + path + "': " + why;
        return false;
    };
    // On a pipe with a name, this open waits until some process opens the other end for writing.
    int fd = ::open(path.c_str(), ScriptOpenFlags);
    if (fd < 0) {
        return failed(std::strerror(errno));
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the file that is checked is the very one
    // that will be read, even if the path is replaced in between.
    if (::fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode))) {
        ::close(fd);
        return failed("not a regular file or a pipe");
    }
    // The descriptor stays open and passes to the key source. No token has been read yet, so a bad
    // one inside the script is not reported by parseOptions.
    options.keys.addScript(fd, path);
    return true;
}

}  // namespace

// A clock token is valid in a script but is no key or click, so it has no step and is filtered out
// before toStep.
std::optional<console::ScriptStep> parseScriptToken(std::string_view token) {
    auto read = console::readScriptToken(token);
    if (!read || read->kind == console::ScriptToken::Kind::Clock) {
        return std::nullopt;
    }
    return toStep(*read);
}

// Whatever is not a Point is taken as a key, so callers must sort out Clock tokens first, as
// parseScriptToken does.
console::ScriptStep toStep(const console::ScriptToken& token) {
    if (token.kind == console::ScriptToken::Kind::Point) {
        return console::ScriptStep::click(static_cast<std::int16_t>(token.x),
                                          static_cast<std::int16_t>(token.y));
    }
    return console::ScriptStep(token.key());
}

// Stops at the first error. `--help` does not end the pass, so a malformed argument after it still
// makes the whole call fail. When an option with a single value is repeated, the last one wins.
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
        } else if (argument == "--png" || argument == "--apng" || argument == "--frame-ms" ||
                   argument == "--clock" || argument == "--keys") {
            if (!hasValue) {
                error = "quorbel-replay: " + argument + " needs a value";
                return std::nullopt;
            }
            // Stepping `i` here keeps the value from being read again as a key. It is taken
            // whatever it looks like: `--png --text` names a file "--text" and does not turn on
            // the text report.
            const std::string& value = arguments[++i];
            if (argument == "--png") {
                options.pngPath = value;
            } else if (argument == "--apng") {
                options.apngPath = value;
            } else if (argument == "--frame-ms") {
                auto milliseconds = parseMilliseconds(value);
                if (!milliseconds) {
                    error = "quorbel-replay: --frame-ms wants 1 to 65535, not '" + value + "'";
                    return std::nullopt;
                }
                options.frameMs = *milliseconds;
            } else if (argument == "--clock") {
                options.clockHundredths = console::readTimeOfDay(value);
                if (!options.clockHundredths) {
                    error = "quorbel-replay: --clock wants HH:MM:SS.CC, not '" + value + "'";
                    return std::nullopt;
                }
            } else {
                // Only `--keys` is left here. The script is queued at this point of the pass, so
                // `1 --keys f Enter` plays 1, then the tokens of f, then Enter.
                if (!openScript(value, options, error)) {
                    return std::nullopt;
                }
            }
        } else if (argument.size() > 2 && argument.rfind("--", 0) == 0) {
            // rfind from position 0 tests only the start of the argument. A lone "-" or "--" is
            // not caught here and goes to addToken like any other token, so that "-" can stand for
            // its own character.
            error = "quorbel-replay: unknown option '" + argument + "'";
            return std::nullopt;
        } else if (!addToken(options, argument, error)) {
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace replay
