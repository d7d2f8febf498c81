#include "console/text.h"

namespace console {

Text charText(int code) {
    return Text(1, static_cast<char>(static_cast<unsigned char>(code)));
}

Text toUpper(const Text& text) {
    Text upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

}  // namespace console
