// The screen as a PNG picture, and a run as an animated one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/presenter.h"
#include "console/recorder.h"

namespace console {

// Writes the screen as an 8-bit RGB PNG in the VGA palette; false (and errno) on failure.
bool writePng(const Frame& frame, const std::string& path);

// An animated PNG (APNG) of the screens the console tells it, each shown for `frameMs`, in the
// 16 colours of the palette: the first whole, each later one as the rectangle of the pixels
// that changed. A screen that did not change adds its time to the frame before.
class ApngRecorder final : public Recorder {
  public:
    explicit ApngRecorder(int frameMs) : frameMs_(frameMs) {}
    bool wantsScreens() const override { return true; }
    void screen(const Frame& frame) override;
    // Writes the animation so far; false (and errno) on failure.
    bool write(const std::string& path);

    using Bytes = std::vector<unsigned char>;
    using Pixels = std::vector<std::uint8_t>;  // ScreenWidth × ScreenHeight colour indices
    // A frame's rectangle of the screen, compressed; `over`: its unchanged pixels are
    // transparent, so that the frame is drawn over the picture before it.
    struct Encoded {
        Rect area;
        Bytes data;
        bool over = false;
    };

  private:
    void open(const Frame& frame, Encoded encoded, const Rect& changed);
    void close(bool disposeToBefore);

    int frameMs_;
    std::uint32_t frames_ = 0;    // closed
    std::uint32_t sequence_ = 0;  // of the next fcTL or fdAT chunk
    Bytes chunks_;                // the closed frames' chunks, from the first fcTL on
    bool isOpen_ = false;         // a frame is open: it takes the time of unchanged screens
    Encoded open_;
    long ms_ = 0;
    bool failed_ = false;  // zlib could not compress a frame
    // The picture that the open frame shows, and the one before it was drawn (which the
    // animation can go back to instead of keeping the open frame's pixels).
    Pixels shown_ = Pixels(ScreenWidth * ScreenHeight);
    Pixels before_ = Pixels(ScreenWidth * ScreenHeight);
};

}  // namespace console
