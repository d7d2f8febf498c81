#include "console/recorder.h"

#include "console/private/recording.h"
#include "console/private/screen_services.h"

namespace console {

namespace {

struct RecordingState {
    Recorder* recorder = nullptr;
    bool screens = false;   // the recorder is told the screens
    bool screenDue = true;  // the start, or an input whose screen has not been told yet
};
RecordingState recording;

// The screen before this input is the one the inputs before it left.
void inputReached() {
    recordScreenIfDue();
    recording.screenDue = true;
}

}  // namespace

void setRecorder(Recorder* recorder) {
    recording.recorder = recorder;
    recording.screens = recorder && recorder->wantsScreens();
    recording.screenDue = true;
    recordScreens(recording.screens);
}

void recordKey(std::string_view keyText) {
    if (recording.recorder) {
        inputReached();
        recording.recorder->key(keyText);
    }
}

void recordPoint(int x, int y) {
    if (recording.recorder) {
        inputReached();
        recording.recorder->point(x, y);
    }
}

void recordTimeOfDay(long hundredths) {
    if (recording.recorder) {
        recording.recorder->timeOfDay(hundredths);
    }
}

void recordScreenIfDue() {
    if (recording.screens && recording.screenDue) {
        recording.screenDue = false;
        recording.recorder->screen(takeRecordedFrame());
    }
}

void resetRecording() {
    recording.screenDue = true;
}

}  // namespace console
