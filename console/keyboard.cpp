#include "console/keyboard.h"

#include "console/key_queue.h"
#include "console/run.h"
#include "console/screen_state.h"

namespace console {

KeyQueue& keyQueue() {
    static KeyQueue queue;
    return queue;
}

Text pollKey() {
    KeyQueue& queue = keyQueue();
    if (queue.empty() && !queue.ended()) {
        // The presenter shows the screen and may sleep here until something happens; the
        // caller's loop goes on polling as before.
        presenter().pump(takeFrame(), queue, true);
    }
    if (!queue.empty()) {
        return queue.take();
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
