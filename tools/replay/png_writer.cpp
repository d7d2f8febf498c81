// PNG files written by hand around zlib streams: the same bytes from every build that has the
// same zlib, Linux's and Windows' alike.
#include "tools/replay/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>

#include "console/palette.h"

namespace console {

namespace {

using Bytes = std::vector<unsigned char>;

void putWord(Bytes& out, std::uint32_t word) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(word >> shift));
    }
}

void putHalf(Bytes& out, std::uint16_t half) {
    out.push_back(static_cast<unsigned char>(half >> 8));
    out.push_back(static_cast<unsigned char>(half));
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

// Rows of bytes, each after its filter byte, as one zlib stream at zlib's best compression;
// empty if zlib fails. The filtered strategy finds shorter streams for some frames.
Bytes compressed(const Bytes& raw, int strategy = Z_DEFAULT_STRATEGY) {
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15, 9, strategy) != Z_OK) {
        return {};
    }
    Bytes packed(deflateBound(&stream, static_cast<uLong>(raw.size())));
    stream.next_in = const_cast<unsigned char*>(raw.data());
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return done ? packed : Bytes{};
}

Bytes header(int width, int height, int depth, int colorType) {
    Bytes data;
    putWord(data, static_cast<std::uint32_t>(width));
    putWord(data, static_cast<std::uint32_t>(height));
    // the depth and colour type; deflate, no filter, no interlace
    data.insert(data.end(), {static_cast<unsigned char>(depth),
                             static_cast<unsigned char>(colorType), 0, 0, 0});
    return data;
}

bool writeFile(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

const Bytes Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The APNG's palette: the 16 colours, and one more that is transparent, so that a frame drawn
// over the picture before it can leave the pixels that did not change as they are.
constexpr std::uint8_t Transparent = 16;

// `area` of the screen as palette indices in rows after filter byte 0 (none), compressed; with
// a `base`, the pixels that it already shows are transparent.
Bytes indexRows(const Frame& frame, const Rect& area, const std::vector<std::uint8_t>* base,
                int strategy) {
    auto width = static_cast<std::size_t>(area.right - area.left);
    Bytes raw;
    raw.reserve((1 + width) * static_cast<std::size_t>(area.bottom - area.top));
    for (int y = area.top; y < area.bottom; ++y) {
        raw.push_back(0);
        for (int x = area.left; x < area.right; ++x) {
            std::uint8_t index = frame.pixel(x, y) & 15;
            bool same = base && (*base)[static_cast<std::size_t>(y * ScreenWidth + x)] == index;
            raw.push_back(same ? Transparent : index);
        }
    }
    return compressed(raw, strategy);
}

// The shortest form of `area` of the screen: whole, or over `base`, in either strategy.
ApngRecorder::Encoded shortest(const Frame& frame, const Rect& area,
                               const std::vector<std::uint8_t>* base) {
    ApngRecorder::Encoded best{area, {}, false};
    for (bool over : {false, true}) {
        if (over && !base) {
            continue;
        }
        for (int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED}) {
            Bytes data = indexRows(frame, area, over ? base : nullptr, strategy);
            if (!data.empty() && (best.data.empty() || data.size() < best.data.size())) {
                best.data = std::move(data);
                best.over = over;
            }
        }
    }
    return best;
}

// The smallest rectangle within `area` that holds every pixel where `a` differs from the screen.
Rect differences(const std::vector<std::uint8_t>& a, const Frame& frame, const Rect& area) {
    Rect found;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (a[static_cast<std::size_t>(y * ScreenWidth + x)] != frame.pixel(x, y)) {
                found.grow(x, y);
            }
        }
    }
    return found;
}

// `area` of `from` copied into `to`.
void copyArea(const std::uint8_t* from, std::vector<std::uint8_t>& to, const Rect& area) {
    for (int y = area.top; y < area.bottom; ++y) {
        auto at = static_cast<std::size_t>(y * ScreenWidth + area.left);
        std::copy(from + at, from + at + static_cast<std::size_t>(area.right - area.left),
                  to.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

// The longest an APNG frame lasts in milliseconds: its delay is a 16-bit number of them.
constexpr long LongestFrameMs = 65535;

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
    Bytes packed = compressed(raw);
    if (packed.empty()) {
        errno = ENOMEM;
        return false;
    }
    Bytes png = Signature;
    putChunk(png, "IHDR", header(ScreenWidth, ScreenHeight, 8, 2));  // 8-bit RGB
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return writeFile(path, png);
}

void ApngRecorder::screen(const Frame& frame) {
    if (!isOpen_) {
        open(frame, shortest(frame, WholeScreen, nullptr), WholeScreen);  // the first is whole
        return;
    }
    // The rectangle the console reports holds whole text cells where a cell's record changed:
    // a frame is only the pixels that differ within it.
    Rect changed = differences(shown_, frame, frame.changed);
    if (changed.empty()) {
        if (ms_ + frameMs_ <= LongestFrameMs) {
            ms_ += frameMs_;
            return;
        }
        // Too long for one frame: a frame of one pixel that does not change goes on.
        close(false);
        open(frame, shortest(frame, Rect{0, 0, 1, 1}, nullptr), Rect{});
        return;
    }
    // The new frame drawn over the open one's picture, or over the picture before the open
    // frame (where a key undoes what the one before did, as the frame going back and forth).
    Encoded kept = shortest(frame, changed, &shown_);
    Encoded back;
    if (frames_ > 0) {  // the first frame has no picture before it to go back to
        Rect area = open_.area;
        area.grow(changed);
        Rect differing = differences(before_, frame, area);
        back = shortest(frame, differing.empty() ? Rect{0, 0, 1, 1} : differing, &before_);
    }
    bool goBack = !back.data.empty() && back.data.size() < kept.data.size();
    close(goBack);
    open(frame, goBack ? std::move(back) : std::move(kept), changed);
}

// The frame that shows `frame`, whose pixels differ from the picture before only in `changed`.
void ApngRecorder::open(const Frame& frame, Encoded encoded, const Rect& changed) {
    isOpen_ = true;
    failed_ = failed_ || encoded.data.empty();
    copyArea(frame.pixels.data(), shown_, changed);
    open_ = std::move(encoded);
    ms_ = frameMs_;
}

// The open frame's chunks. Then the picture goes back to the one before it was drawn
// (`disposeToBefore`), or keeps its pixels, and the next frame is drawn over that.
void ApngRecorder::close(bool disposeToBefore) {
    const Rect& area = open_.area;
    Bytes control;
    putWord(control, sequence_++);
    putWord(control, static_cast<std::uint32_t>(area.right - area.left));
    putWord(control, static_cast<std::uint32_t>(area.bottom - area.top));
    putWord(control, static_cast<std::uint32_t>(area.left));
    putWord(control, static_cast<std::uint32_t>(area.top));
    putHalf(control, static_cast<std::uint16_t>(ms_));  // the delay: ms_ / 1000 s
    putHalf(control, 1000);
    // dispose op 2 (previous) or 0 (none); blend op 1 (over) or 0 (source)
    control.push_back(disposeToBefore ? 2 : 0);
    control.push_back(open_.over ? 1 : 0);
    putChunk(chunks_, "fcTL", control);
    if (frames_ == 0) {
        putChunk(chunks_, "IDAT", open_.data);  // the first frame is the picture without animation
    } else {
        Bytes frameData;
        putWord(frameData, sequence_++);
        frameData.insert(frameData.end(), open_.data.begin(), open_.data.end());
        putChunk(chunks_, "fdAT", frameData);
    }
    ++frames_;
    isOpen_ = false;
    if (!disposeToBefore) {
        copyArea(shown_.data(), before_, area);
    }
}

bool ApngRecorder::write(const std::string& path) {
    if (isOpen_) {
        close(false);
    }
    if (failed_ || frames_ == 0) {  // the console tells a screen before any run ends
        errno = ENOMEM;
        return false;
    }
    Bytes png = Signature;
    putChunk(png, "IHDR", header(ScreenWidth, ScreenHeight, 8, 3));  // 8-bit palette indices
    Bytes palette, alpha(VgaPalette.size(), 255);
    for (const Rgb& rgb : VgaPalette) {
        palette.insert(palette.end(), {rgb.r, rgb.g, rgb.b});
    }
    palette.insert(palette.end(), {0, 0, 0});
    alpha.push_back(0);
    static_assert(VgaPalette.size() == Transparent);
    putChunk(png, "PLTE", palette);
    putChunk(png, "tRNS", alpha);
    Bytes animation;
    putWord(animation, frames_);
    putWord(animation, 0);  // played for ever
    putChunk(png, "acTL", animation);
    png.insert(png.end(), chunks_.begin(), chunks_.end());
    putChunk(png, "IEND", {});
    return writeFile(path, png);
}

}  // namespace console
