// How the console calls its presenter: every wait for input, the restore and the end of a run
// go through these.
//
// The build links one file behind them. The native programs' (console/presenter_calls.cpp)
// calls the presenter set with setPresenter through its virtual functions; the page's
// (console/web/web_presenter.cpp) calls the page directly, so that the toolchain's own analysis
// sees every function that can be on the stack while the page waits.
#pragma once

#include <chrono>

#include "console/presenter.h"

namespace console {

void pumpPresenter(const Frame& frame, KeySink& keys, bool mayWait);
void restorePresenter();
bool presenterIsInteractive();
void presenterSleepFor(std::chrono::milliseconds duration);
[[noreturn]] void endPresenterRun(RunOutcome outcome);

}  // namespace console
