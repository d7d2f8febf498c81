// The page's recording: the console tells this recorder the screen after each input, and it
// hands the page (console/web/index.html) the changed rectangle's colour indices, which the page
// keeps as the frames of an animated PNG until "Save recording" downloads them.
#include "console/web/page_recording.h"

#include <emscripten.h>

#include <cstdint>

#include "console/palette.h"
#include "console/recorder.h"

namespace console {

namespace {

// clang-format off
EM_JS(void, pageRecordingPalette, (const Rgb* colors, int count), {
    Module.page.recordingPalette(HEAPU8.slice(colors, colors + 3 * count));
});

EM_JS(void, pageRecordScreen, (const std::uint8_t* pixels, int count, int left, int top,
                               int width, int height), {
    Module.page.recorded(HEAPU8.subarray(pixels, pixels + count), left, top, width, height);
});
// clang-format on

static_assert(sizeof(Rgb) == 3);

class PageRecorder final : public Recorder {
  public:
    bool wantsScreens() const override { return true; }
    void screen(const Frame& frame) override {
        const Rect& area = frame.changed;
        pageRecordScreen(frame.pixels.data(), static_cast<int>(frame.pixels.size()), area.left,
                         area.top, area.right - area.left, area.bottom - area.top);
    }
};
PageRecorder recorder;

}  // namespace

void recordForPage() {
    pageRecordingPalette(VgaPalette.data(), static_cast<int>(VgaPalette.size()));
    setRecorder(&recorder);
}

}  // namespace console
