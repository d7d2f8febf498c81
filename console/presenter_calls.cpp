// The native programs' calls of the presenter: the one set with setPresenter.
#include "console/presenter_calls.h"

#include <cstdlib>

namespace console {

void pumpPresenter(const Frame& frame, KeySink& keys, bool mayWait) {
    presenter().pump(frame, keys, mayWait);
}

void restorePresenter() {
    presenter().restore();
}

bool presenterIsInteractive() {
    return presenter().interactive();
}

void presenterSleepFor(std::chrono::milliseconds duration) {
    presenter().sleepFor(duration);
}

void endPresenterRun(RunOutcome outcome) {
    presenter().endRun(std::move(outcome));
    std::abort();  // endRun never returns, which its virtual call does not tell the compiler
}

}  // namespace console
