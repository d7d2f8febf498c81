// The PNG file written by hand around one zlib stream: the same bytes from every build that
// has the same zlib, Linux's and Windows' alike.
#include "tools/replay/png_writer.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "console/palette.h"

namespace console {

namespace {

using Bytes = std::vector<unsigned char>;

void putWord(Bytes& out, std::uint32_t word) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(word >> shift));
    }
}

// A chunk: its length, type, data and the CRC of type and data.
void putChunk(Bytes& out, std::string_view type, const Bytes& data) {
    putWord(out, static_cast<std::uint32_t>(data.size()));
    std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, &out[typeAt], static_cast<uInt>(out.size() - typeAt));
    putWord(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool writePng(const Frame& frame, const std::string& path) {
    // Rows of RGB, each after filter byte 0 (none).
    constexpr std::size_t RowBytes = 1 + ScreenWidth * 3;
    Bytes raw(RowBytes * ScreenHeight);
    for (int y = 0; y < ScreenHeight; ++y) {
        unsigned char* row = &raw[static_cast<std::size_t>(y) * RowBytes];
        row[0] = 0;
        for (int x = 0; x < ScreenWidth; ++x) {
            Rgb rgb = VgaPalette[frame.pixel(x, y) & 15];
            row[1 + x * 3] = rgb.r;
            row[2 + x * 3] = rgb.g;
            row[3 + x * 3] = rgb.b;
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) !=
        Z_OK) {
        return false;
    }
    packed.resize(packedSize);

    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putWord(header, ScreenWidth);
    putWord(header, ScreenHeight);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace console
