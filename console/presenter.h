// The boundary between the console services and whatever shows the screen to a person.
//
// A presenter receives the screen (colour-index pixels and the text-cell record) and delivers
// keys. It knows nothing of the game; the console knows nothing of how the screen is shown.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace console {

inline constexpr int ScreenWidth = 640;
inline constexpr int ScreenHeight = 480;
inline constexpr int TextColumns = 80;
inline constexpr int TextRows = 30;
inline constexpr int CellWidth = 8;
inline constexpr int CellHeight = 16;

// What was last printed into one text cell. `printed` turns false as soon as anything but the
// printing of a character changes one of the cell's pixels.
struct TextCell {
    std::uint8_t character = 0;
    std::uint8_t color = 0;
    bool printed = false;
};

// A pixel rectangle, half-open: [left, right) × [top, bottom).
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};

struct Frame {
    std::span<const std::uint8_t> pixels;  // ScreenWidth × ScreenHeight colour indices 0..15
    std::span<const TextCell> cells;       // TextColumns × TextRows, row by row
    Rect changed;                          // pixels changed since the previous pump
    std::uint64_t version = 0;             // grows with every change of pixels or cells
};

// Where a presenter puts the keys it reads. A key text is one byte, or byte 0 and a scan code.
class KeySink {
  public:
    virtual ~KeySink() = default;
    virtual void key(std::string_view keyText) = 0;
    // No more keys will ever come (standard input ended): the run ends as endProgram does.
    virtual void endOfInput() = 0;
};

class Presenter {
  public:
    virtual ~Presenter() = default;

    // Called by pollKey when no key is queued, and by the end-of-run report. Show `frame` if it
    // is not already on display, then move whatever input is pending into `keys`. With `mayWait`
    // an interactive presenter sleeps until some event arrives; without it it returns at once.
    virtual void pump(const Frame& frame, KeySink& keys, bool mayWait) = 0;

    // The run is ending: put the display back as it was found.
    virtual void restore() = 0;

    // Whether a person is at the keyboard and the screen (not redirected input or output);
    // decides the "Hit any key" part of a fatal-error report.
    virtual bool interactive() const { return false; }

    // A short pause during which the screen stays as it is.
    virtual void sleepFor(std::chrono::milliseconds duration);
};

// The presenter that the console talks to; the console owns it. Null means headless.
void setPresenter(std::unique_ptr<Presenter> presenter);
Presenter& presenter();

}  // namespace console
