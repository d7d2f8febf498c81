// Fuzzing the terminal's key decoder with arbitrary input bytes. A read from a terminal can
// split a sequence anywhere, so the bytes fed in pieces must give exactly the events of the
// same bytes fed at once; the bytes held back never pass the decoder's bound; every key must be
// a key text (one byte, or byte 0 and a scan code), every reply must be safe to read as an
// answer to the start-up questions, and a mouse report carries no text.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/terminal/key_decoder.h"
#include "console/terminal/terminal_probe.h"

using console::terminal::Capabilities;
using console::terminal::InputEvent;
using console::terminal::KeyDecoder;

namespace {

void require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte chooses how the rest is cut into reads: pieces of 1 to 16 bytes.
    std::size_t piece = data[0] % 16 + 1;
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    KeyDecoder whole;
    std::vector<InputEvent> once;
    whole.feed(bytes, once);
    whole.expire(once);
    require(!whole.pending());

    KeyDecoder split;
    std::vector<InputEvent> pieces;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        split.feed(bytes.substr(at, piece), pieces);
        require(split.heldBytes() <= KeyDecoder::MaxSequence);
    }
    split.expire(pieces);
    require(!split.pending());
    require(pieces == once);

    require(once.size() <= bytes.size());
    Capabilities capabilities;
    for (const InputEvent& event : once) {
        if (event.kind == InputEvent::Key) {
            bool plain = event.text.size() == 1;
            bool extended = event.text.size() == 2 && event.text[0] == '\0' && event.text[1] != 0;
            require(plain || extended);
        } else if (event.kind == InputEvent::Mouse) {
            require(event.text.empty());
        } else {
            require(!event.text.empty() && event.text[0] == '\x1b');
            console::terminal::noteReply(event.text, capabilities);
        }
    }
    return 0;
}
