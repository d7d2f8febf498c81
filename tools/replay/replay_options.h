// The command line of quorbel-replay, and the key tokens of its scripts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/headless/headless.h"
#include "console/script_tokens.h"
#include "tools/replay/key_source.h"

namespace replay {

struct Options {
    std::optional<long> clockHundredths;  // --clock HH:MM:SS.CC
    std::string pngPath;                  // --png FILE
    std::string apngPath;                 // --apng FILE
    int frameMs = 250;                    // --frame-ms MS
    bool text = false;                    // --text
    bool colors = false;                  // --colors
    bool board = false;                   // --board
    bool help = false;                    // -h, --help
    bool palette = false;                 // --palette
    KeySource keys;                       // KEY... and the tokens of --keys FILE
    bool decodeOnly = false;  // --decode-only (not in the usage): read the keys, run nothing
};

// The step of a key or click token (console/script_tokens.h); nullopt for anything else, a
// clock token included.
std::optional<console::ScriptStep> parseScriptToken(std::string_view token);
console::ScriptStep toStep(const console::ScriptToken& token);

// Nullopt and a one-line `error` for a malformed option or token.
std::optional<Options> parseOptions(const std::vector<std::string>& arguments, std::string& error);

extern const char* const Usage;  // one line, after an error
extern const char* const Help;   // --help

}  // namespace replay
