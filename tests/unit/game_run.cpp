/*
 * Plays a whole game inside the test process and copies the final screen into a GameRun as text,
 * colours and pixels. The keys are decoded first, then the game state, clock and presenter are set
 * up, and only then does the program run. The other functions here only read a finished run or
 * build key lists.
 */
#include "unit/game_run.h"

#include <sstream>
#include <stdexcept>

#include "console/clock.h"
#include "console/presenters.h"
#include "console/screen_report.h"
#include "console/screen_state.h"
#include "game/puzzle_book.h"
#include "game/screens.h"
#include "game/state.h"
#include "tools/replay/replay_options.h"

namespace {
// Rows count from 1: r = 2 reads two lines and returns the second.
std::string line(const std::string& lines, int r) {
    std::istringstream in(lines);
    std::string row;
    for (int i = 1; i <= r; ++i) {
        std::getline(in, row);
    }
    return row;
}
}  // namespace

std::string GameRun::textRow(int r) const {
    return line(text, r);
}
std::string GameRun::colorRow(int r) const {
    return line(colors, r);
}

GameRun runGame(const std::vector<std::string>& keys, std::optional<long> clockHundredths) {
    std::vector<console::Text> texts;
    // Decoding comes before the reset, so a bad token throws with the game state and presenter
    // untouched.
    for (const std::string& token : keys) {
        auto key = replay::parseKeyToken(token);
        if (!key) {
            throw std::invalid_argument("bad key token " + token);
        }
        texts.push_back(*key);
    }
    resetGameState();
    useBuiltInBook();
    console::fixTimeOfDay(clockHundredths);
    console::setPresenter(console::makeScriptPresenter(std::move(texts)));
    GameRun run;
    run.outcome = console::runProgram(quorbelMain);
    // The clock setting outlives the call, so it is cleared before another test runs.
    console::fixTimeOfDay(std::nullopt);
    console::Frame frame = console::currentFrame();
    run.text = console::screenText(frame);
    run.colors = console::screenColors(frame);
    run.pixels.assign(frame.pixels.begin(), frame.pixels.end());
    return run;
}

std::vector<int> boardOnScreen(const GameRun& run) {
    std::vector<int> cells;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            // Cells lie 10 pixels apart and +5 lands inside one: c = 2, r = 1 samples pixel (25,
            // 15).
            std::uint8_t inside = run.pixel(10 * c + 5, 10 * r + 5);
            cells.push_back(inside == 11 ? 1 : inside == 0 ? 0 : -1);
        }
    }
    return cells;
}

std::vector<std::string> repeat(const std::string& key, int times) {
    return std::vector<std::string>(static_cast<std::size_t>(times), key);
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
