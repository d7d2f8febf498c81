// The browser page: the screen on a canvas, keys and points from the page's input queue. The
// console calls it directly (console/presenter_calls.h): no presenter object stands between.
//
// The page (console/web/index.html) owns the canvas, the key, pointer and touch handlers, the
// layout and the notices; this file converts colour indices to canvas pixels, tells the page which
// region is worth magnifying and what the screen says (its text, the controls among it and the
// board, for the page's mirror of the screen that screen readers read), and waits for input
// without a timer: the wait is a promise that the page resolves with the next key or point, so an
// idle page costs no CPU.
#include <emscripten.h>

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "console/board_view.h"
#include "console/font.h"
#include "console/keyboard.h"
#include "console/palette.h"
#include "console/presenter_calls.h"
#include "console/run.h"
#include "console/text.h"
#include "console/text_rows.h"

namespace console {

namespace {

// Module.page is the page's side: the canvas, the input queue, the wake-up of a waiting pump and
// the notices of a present, of the region to magnify and of the end. The queue holds a Unicode
// code point for a key with a character, minus the scan code for a key without one, and
// PointBase + y * ScreenWidth + x for a point at screen pixel (x, y) (above every code point).
constexpr int NoKey = INT_MIN;
constexpr int PointBase = 0x1000000;
#ifdef QUORBEL_WEB_TEST_FAULT
// Test builds only: this key makes the poll fail, so that tests can see the fatal-error report.
constexpr int FaultKey = INT_MIN + 1;
#endif

// clang-format off
EM_JS(void, pageShow, (const std::uint32_t* rgba, int left, int top, int width, int height), {
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4);
    Module.page.canvas.getContext("2d").putImageData(new ImageData(pixels, 640, 480), 0, 0,
                                                     left, top, width, height);
    Module.page.presented(left, top, width, height);
});

EM_JS(void, pageMagnify, (int left, int top, int width, int height), {
    Module.page.magnify(left, top, width, height);
});

EM_JS(void, pageMirror, (const char* text, bool anew, int cellWidth, int cellHeight, int rows,
                        int columns, int lit, int frameRow, int frameColumn, bool pressed,
                        int left, int top, int width, int height), {
    Module.page.mirror(UTF8ToString(text), anew, cellWidth, cellHeight, rows, columns, lit,
                       frameRow, frameColumn, pressed, left, top, width, height);
});

EM_JS(int, pageTakeKey, (), {
    return Module.page.keys.length ? Module.page.keys.shift() : -2147483648;
});

EM_ASYNC_JS(void, pageAwaitKey, (), {
    const page = Module.page;
    if (!page.keys.length) await new Promise(resolve => { page.wakeUp = resolve; });
    page.wakeUp = null;
});

EM_JS(void, pageRestore, (), {
    Module.page.restore();
});

EM_JS(void, pageEnd, (int status, const char* error), {
    Module.page.ended(status, UTF8ToString(error));
});

EM_ASYNC_JS(void, pageParkForever, (), {
    await new Promise(() => {});
});
// clang-format on

std::uint32_t canvasColor(Rgb rgb) {
    // Canvas bytes are R, G, B, A in memory order; wasm is little-endian.
    return 0xFF000000u | static_cast<std::uint32_t>(rgb.b) << 16 |
           static_cast<std::uint32_t>(rgb.g) << 8 | rgb.r;
}

// The page sends codes below 128 as they are (control codes included), other characters as
// their Unicode code point; -1 when code page 437 has no place for one.
int cp437Of(int key) {
    if (key < 128) {
        return key;
    }
    std::optional<std::uint8_t> code = cp437Code(static_cast<char32_t>(key));
    return code && *code >= 128 ? *code : -1;
}

struct PageState {
    std::array<std::uint32_t, 16> colors = [] {
        std::array<std::uint32_t, 16> table{};
        for (std::size_t i = 0; i < table.size(); ++i) {
            table[i] = canvasColor(VgaPalette[i]);
        }
        return table;
    }();
    std::array<std::uint32_t, ScreenWidth * ScreenHeight> rgba{};
    bool onCanvas = false;  // the canvas shows the screen (not its state before the run)
    Rect magnified;         // the region to magnify that the page was told of
    bool mirrored = false;  // the page's mirror tells the screen as the fields below say
    std::uint64_t mirroredVersion = 0;
    std::uint64_t mirroredClears = 0;
    BoardView mirroredBoard;
};
PageState page;

void show(const Frame& frame) {
    const Rect& region = frame.magnify;
    if (region.left != page.magnified.left || region.top != page.magnified.top ||
        region.right != page.magnified.right || region.bottom != page.magnified.bottom) {
        pageMagnify(region.left, region.top, region.right - region.left,
                    region.bottom - region.top);
        page.magnified = region;
    }
    Rect area = frame.changed;
    if (!page.onCanvas) {
        area = WholeScreen;
    } else if (area.empty()) {
        return;
    }
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            std::size_t at = static_cast<std::size_t>(y * ScreenWidth + x);
            page.rgba[at] = page.colors[frame.pixels[at] & 15];
        }
    }
    pageShow(page.rgba.data(), area.left, area.top, area.right - area.left, area.bottom - area.top);
    page.onCanvas = true;
}

// The page's mirror: each text row as it reads, a control (a run of cells on which a point
// gives the same keys) between the marks 1 and 2, rows ending in a line feed; and the board.
void mirror(const Frame& frame) {
    BoardView board = shownBoard();
    if (page.mirrored && frame.version == page.mirroredVersion &&
        frame.clears == page.mirroredClears && board == page.mirroredBoard) {
        return;
    }
    std::string text;
    for (int row = 0; row < TextRows; ++row) {
        std::vector<Text> control;  // the keys of the control the last cell belongs to
        for (int column = 0; column < TextColumns; ++column) {
            std::vector<Text> keys;
            if (frame.cell(row, column).printed) {
                keys = pointKeysAt(column * CellWidth + CellWidth / 2,
                                   row * CellHeight + CellHeight / 2);
            }
            if (keys != control) {
                text += control.empty() ? "" : "\x02";
                text += keys.empty() ? "" : "\x01";
                control = std::move(keys);
            }
            text += utf8(cellCharacter(frame, row, column));
        }
        text += control.empty() ? "\n" : "\x02\n";
    }
    const Rect& area = board.area;
    pageMirror(text.c_str(), !page.mirrored || frame.clears != page.mirroredClears, CellWidth,
               CellHeight, board.rows, board.columns, static_cast<int>(board.lit), board.frameRow,
               board.frameColumn, board.pressed, area.left, area.top, area.right - area.left,
               area.bottom - area.top);
    page.mirrored = true;
    page.mirroredVersion = frame.version;
    page.mirroredClears = frame.clears;
    page.mirroredBoard = board;
}

bool deliverKeys(KeySink& keys) {
    bool delivered = false;
    for (int key = pageTakeKey(); key != NoKey; key = pageTakeKey()) {
#ifdef QUORBEL_WEB_TEST_FAULT
        if (key == FaultKey) {
            fatalError("Illegal function call", "WEBTEST", 0x1234);
        }
#endif
        if (key >= PointBase) {
            keys.point((key - PointBase) % ScreenWidth, (key - PointBase) / ScreenWidth);
            delivered = true;
        } else if (key < 0) {
            const char text[2] = {0, static_cast<char>(-key)};
            keys.key(std::string_view(text, 2));
            delivered = true;
        } else if (int code = cp437Of(key); code >= 0) {
            const char text = static_cast<char>(code);
            keys.key(std::string_view(&text, 1));
            delivered = true;
        }
    }
    return delivered;
}

}  // namespace

void pumpPresenter(const Frame& frame, KeySink& keys, bool mayWait) {
    show(frame);
    mirror(frame);
    bool delivered = deliverKeys(keys);
    if (mayWait && !delivered) {
        pageAwaitKey();
        deliverKeys(keys);
    }
}

void restorePresenter() {
    pageRestore();
    page.onCanvas = false;
    page.mirrored = false;
}

bool presenterIsInteractive() {
    return true;
}

void presenterSleepFor(std::chrono::milliseconds duration) {
    emscripten_sleep(static_cast<unsigned>(duration.count()));
}

// The browser build has no exceptions to unwind with: the page learns how the run ended, and
// nothing may run on. The wait never ends and costs nothing; the page offers a reload.
void endPresenterRun(RunOutcome outcome) {
    pageEnd(outcome.status, outcome.error.c_str());
    pageParkForever();
    __builtin_unreachable();
}

}  // namespace console
