// Fuzzing the data reader with arbitrary text as the puzzle book. Every read gives a value or
// ends the run with "Out of DATA" or "Syntax error"; nothing crashes and nothing hangs.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/headless/headless.h"
#include "console/run.h"
#include "game/puzzle_book.h"
#include "game/state.h"
#include "support/fresh_run.h"

namespace {

void require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// What the entry functions below work on; runProgram takes a plain function.
struct Attempt {
    float puzzle = 0;
    std::string_view choices;  // read i is readNumber when bit 0 of choices[i % size] is set
    std::size_t longestLine = 0;
    std::size_t readLimit = 0;  // every read moves on, so the book runs out before this
};
Attempt attempt;

void loadOnePuzzle() {
    loadPuzzle(attempt.puzzle);
}

// Reads from the first item on until the run ends with a fatal error.
void readUntilError() {
    restoreData();
    for (std::size_t i = 0;; ++i) {
        require(i <= attempt.readLimit);
        bool number =
            !attempt.choices.empty() && (attempt.choices[i % attempt.choices.size()] & 1) != 0;
        if (number) {
            float value = 0;
            readNumber(value);
            require(!std::isnan(value));
        } else {
            console::Text item;
            readText(item);
            require(item.size() <= attempt.longestLine && item.find('\n') == std::string::npos);
        }
    }
}

bool startsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The run ended either normally (only a load can) or with one of the reader's two errors.
void requireReaderOutcome(const console::RunOutcome& outcome, bool mayFinish) {
    require(!outcome.keysRanOut);
    if (outcome.error.empty()) {
        require(mayFinish && outcome.status == 0);
        return;
    }
    require(outcome.status == 1);
    require(startsWith(outcome.error, "Out of DATA in module BOOK at address 0001:") ||
            startsWith(outcome.error, "Syntax error in module BOOK at address 0001:"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        lines.push_back(std::string_view(text).substr(start, end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    attempt = {};
    for (std::string_view line : lines) {
        attempt.longestLine = std::max(attempt.longestLine, line.size());
    }
    attempt.readLimit = size + lines.size();

    startFreshRun();
    useBook(lines);
    for (int n = 1; n <= 5; ++n) {
        attempt.puzzle = static_cast<float>(n);
        requireReaderOutcome(console::runProgram(loadOnePuzzle), true);
        for (int k = 1; k <= 25; ++k) {
            require(!std::isnan(Board[k]));
        }
    }
    // Texts only, numbers only, then a mix chosen by the book's own bytes.
    const std::string_view numbersOnly = "\1";
    for (std::string_view choices : {std::string_view{}, numbersOnly, std::string_view(text)}) {
        attempt.choices = choices;
        requireReaderOutcome(console::runProgram(readUntilError), false);
    }
    useBuiltInBook();
    return 0;
}
