// The tokens of a key script: how a key, a point and a time of day are written, as a
// recording writes them and quorbel-replay reads them back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console {

struct ScriptToken {
    enum class Kind { Key, Point, Clock };
    Kind kind = Kind::Key;
    std::array<char, 2> keyBytes{};  // Key: one byte, or byte 0 and a scan code
    std::uint8_t keyLength = 0;
    int x = 0;            // Point: screen pixels
    int y = 0;            //
    long hundredths = 0;  // Clock: the time of day, in hundredths of a second since midnight

    std::string_view key() const { return {keyBytes.data(), keyLength}; }
};

// Up, Down, Left, Right, Enter, Esc (any case); one character for itself; 0xNN one byte;
// ext:0xNN byte 0 and then NN; click:X,Y a point at screen pixel (X, Y), X 0..639 and Y
// 0..479; clock:HH:MM:SS.CC a time of day. Nullopt for anything else.
std::optional<ScriptToken> readScriptToken(std::string_view token);

// The token of a key text (one byte, or byte 0 and a scan code): a name where the key has one,
// a printable ASCII character as itself, any other byte as 0xNN.
std::string keyToken(std::string_view keyText);
std::string pointToken(int x, int y);
std::string clockToken(long hundredths);

// HH:MM:SS.CC with hours below 24 and minutes and seconds below 60, in hundredths.
std::optional<long> readTimeOfDay(std::string_view text);

}  // namespace console
