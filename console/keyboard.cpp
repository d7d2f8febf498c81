#include "console/keyboard.h"

#include "console/presenter_calls.h"
#include "console/private/key_queue.h"
#include "console/private/recording.h"
#include "console/run.h"
#include "console/screen_state.h"

namespace console {

namespace {
PointKeys translator = nullptr;
}  // namespace

KeyQueue& keyQueue() {
    static KeyQueue queue;
    return queue;
}

PointKeys pointKeys() {
    return translator;
}

void setPointKeys(PointKeys translate) {
    translator = translate;
}

std::vector<Text> pointKeysAt(int x, int y) {
    return translator ? translator(x, y) : std::vector<Text>{};
}

Text pollKey() {
    KeyQueue& queue = keyQueue();
    if (queue.empty() && !queue.ended()) {
        // The presenter shows the screen and may sleep here until something happens; the
        // caller's loop goes on polling as before.
        recordScreenIfDue();
        pumpPresenter(takeFrame(), queue, true);
    }
    if (!queue.empty()) {
        return queue.take();  // empty after a point that meant nothing: the caller polls again
    }
    if (queue.ended()) {
        endProgram();
    }
    return {};
}

void resetKeyboard() {
    keyQueue().reset();
}

}  // namespace console
