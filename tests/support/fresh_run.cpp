#include "support/fresh_run.h"

#include "console/clock.h"
#include "console/headless/headless.h"
#include "game/puzzle_book.h"
#include "game/state.h"

void startFreshRun(std::vector<console::Text> keys, std::optional<long> clockHundredths,
                   std::function<void(std::size_t)> afterKey) {
    resetGameState();
    useBuiltInBook();
    console::fixTimeOfDay(clockHundredths);
    console::setPresenter(console::makeScriptPresenter(std::move(keys), std::move(afterKey)));
}
