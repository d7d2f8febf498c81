/*
 * Builds the escape strings that show, patch and delete a single image in the kitty graphics
 * protocol. Pixels pass from palette index to RGB, then through zlib and base64, and are cut into
 * pieces last. The calls share the image id, and kittyUpdateRect needs an image that
 * kittyShowScreen has sent before. The q=2 in each command keeps the terminal from answering, so
 * no replies arrive among the keys.
 */
#include "console/terminal/kitty_encoder.h"

#include <zlib.h>

#include <vector>

#include "console/palette.h"

namespace console::terminal {

namespace {

constexpr std::size_t ChunkSize = 4096;  // the protocol's largest base64 piece

std::string base64(const std::vector<unsigned char>& data) {
    static constexpr char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < data.size(); i += 3) {
        // Missing bytes count as 0 and their digits become '='. The single byte 0x4D gives
        // 0x4D0000, digits 19 and 16, hence "TQ==".
        unsigned value = data[i] << 16;
        if (i + 1 < data.size()) {
            value |= data[i + 1] << 8;
        }
        if (i + 2 < data.size()) {
            value |= data[i + 2];
        }
        out += digits[(value >> 18) & 63];
        out += digits[(value >> 12) & 63];
        out += i + 1 < data.size() ? digits[(value >> 6) & 63] : '=';
        out += i + 2 < data.size() ? digits[value & 63] : '=';
    }
    return out;
}

// The rectangle's pixels as RGB, zlib-compressed.
std::vector<unsigned char> compressedRgb(const Frame& frame, Rect rect) {
    std::vector<unsigned char> rgb;
    rgb.reserve(static_cast<std::size_t>((rect.right - rect.left) * (rect.bottom - rect.top) * 3));
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            Rgb color =
                VgaPalette[frame.pixels[static_cast<std::size_t>(y * ScreenWidth + x)] & 15];
            rgb.insert(rgb.end(), {color.r, color.g, color.b});
        }
    }
    // The size goes in as the room in the buffer, which compressBound makes enough for the worst
    // case, and comes back as the bytes written.
    uLongf size = compressBound(static_cast<uLong>(rgb.size()));
    std::vector<unsigned char> packed(size);
    compress2(packed.data(), &size, rgb.data(), static_cast<uLong>(rgb.size()), 6);
    packed.resize(size);
    return packed;
}

// One command, its payload split into pieces as the protocol asks.
std::string command(const std::string& control, const std::vector<unsigned char>& data) {
    std::string payload = base64(data);
    std::string out;
    std::size_t offset = 0;
    // Only the first piece carries the control keys, and m=1 says that more follow. A payload of
    // 10000 characters goes out as 4096, 4096 and 1808 with m=1, 1 and 0. The loop runs once even
    // for an empty payload, so the command itself is still sent.
    do {
        std::size_t piece = std::min(ChunkSize, payload.size() - offset);
        bool more = offset + piece < payload.size();
        out += "\x1b_G";
        out += offset == 0 ? control + ",m=" : std::string("m=");
        out += more ? '1' : '0';
        out += ';';
        out.append(payload, offset, piece);
        out += "\x1b\\";
        offset += piece;
    } while (offset < payload.size());
    return out;
}

std::string sizeKeys(Rect rect) {
    return ",s=" + std::to_string(rect.right - rect.left) +
           ",v=" + std::to_string(rect.bottom - rect.top);
}

}  // namespace

std::string kittyShowScreen(const Frame& frame) {
    Rect all{0, 0, ScreenWidth, ScreenHeight};
    return command("a=T,q=2,C=1,f=24,o=z,i=" + std::to_string(KittyImageId) + sizeKeys(all),
                   compressedRgb(frame, all));
}

std::string kittyUpdateRect(const Frame& frame, Rect rect) {
    // With r=1 the existing first frame is edited instead of a new one being added; x and y place
    // the rectangle within the image.
    return command("a=f,q=2,r=1,f=24,o=z,i=" + std::to_string(KittyImageId) +
                       ",x=" + std::to_string(rect.left) + ",y=" + std::to_string(rect.top) +
                       sizeKeys(rect),
                   compressedRgb(frame, rect));
}

std::string kittyDelete() {
    return "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(KittyImageId) + "\x1b\\";
}

}  // namespace console::terminal
