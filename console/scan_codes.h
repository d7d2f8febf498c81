// The keys without a character: byte 0, then the key's BIOS scan code.
#pragma once

#include "console/text.h"

namespace console {

enum ScanCode : unsigned char {
    ScanF1 = 0x3B,  // F1..F10 follow one another
    ScanHome = 0x47,
    ScanUp = 0x48,
    ScanPgUp = 0x49,
    ScanLeft = 0x4B,
    ScanRight = 0x4D,
    ScanEnd = 0x4F,
    ScanDown = 0x50,
    ScanPgDn = 0x51,
    ScanInsert = 0x52,
    ScanDelete = 0x53,
    ScanF11 = 0x85,
    ScanF12 = 0x86,
};

// The key text of a key without a character.
inline Text extendedKey(unsigned char scanCode) {
    return Text{'\0', static_cast<char>(scanCode)};
}

}  // namespace console
