/*
 * Puts the game's globals, puzzle book, pointing and clock into their starting state and then
 * installs a scripted presenter. Both forms share the reset and differ only in the kind of script,
 * so no run inherits state from the one before.
 */
#include "support/fresh_run.h"

#include "console/clock.h"
#include "game/pointing.h"
#include "game/puzzle_book.h"
#include "game/state.h"

namespace {
void resetGame(std::optional<long> clockHundredths) {
    resetGameState();
    useBuiltInBook();
    offerPointing();
    console::fixTimeOfDay(clockHundredths);
}
}  // namespace

void startFreshRun(std::vector<console::ScriptStep> steps, std::optional<long> clockHundredths,
                   console::AfterStep afterStep) {
    resetGame(clockHundredths);
    console::setPresenter(console::makeScriptPresenter(std::move(steps), std::move(afterStep)));
}

void startFreshRun(std::vector<console::Text> keys, std::optional<long> clockHundredths,
                   console::AfterStep afterStep) {
    resetGame(clockHundredths);
    console::setPresenter(console::makeScriptPresenter(std::move(keys), std::move(afterStep)));
}
