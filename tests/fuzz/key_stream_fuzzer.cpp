// Fuzzing the whole game with arbitrary key streams, from start-up on the scripted presenter.
// After every key the game state must agree with what the keys alone say about it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/clock.h"
#include "console/headless/headless.h"
#include "console/run.h"
#include "console/screen_state.h"
#include "fuzz/screen_model.h"
#include "game/puzzle_book.h"
#include "game/screens.h"
#include "game/state.h"
#include "support/fresh_run.h"

namespace {

// Long enough for thousands of restarts, short enough to keep one run well under a second.
constexpr std::size_t MaxKeys = 4096;

void require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// Byte 0 and the byte after it make one extended key; every other byte is a key of its own.
std::vector<console::Text> keysOf(const std::uint8_t* data, std::size_t size) {
    std::vector<console::Text> keys;
    for (std::size_t i = 0; i < size && keys.size() < MaxKeys; ++i) {
        if (data[i] == 0 && i + 1 < size) {
            keys.push_back(console::Text{'\0', static_cast<char>(data[i + 1])});
            ++i;
        } else {
            keys.push_back(console::Text(1, static_cast<char>(data[i])));
        }
    }
    return keys;
}

bool isCellValue(float v) {
    return v == 0 || v == 1;
}
bool isGridPosition(float v) {
    return v == 0 || v == 1 || v == 2 || v == 3 || v == 4;
}

// Row 1 from column 40 as a person reads it: "Moves: " and the number form of the count.
bool screenShowsMoves(int moves) {
    std::string expected = "Moves:  " + std::to_string(moves) + " ";
    const auto& cells = console::screenState().cells;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (!cells[39 + i].printed || cells[39 + i].character != expected[i]) {
            return false;
        }
    }
    return true;
}

struct Harness {
    std::vector<console::Text> keys;
    fuzz::ScreenModel model;
    std::size_t modelled = 0;  // keys the model has followed
    float startBoard[26] = {};
    std::uintptr_t playFrame = 0;  // stack depth of the first poll in play

    void afterKey(std::size_t handedOut) {
        require(handedOut == modelled + 1);
        model.apply(keys[modelled++]);
        require(model.screen != fuzz::Screen::Ended);  // Q in play must have ended the run
        check();
    }

    void check() {
        for (int n = 1; n <= 25; ++n) {
            require(isCellValue(Board[n]) && isCellValue(StartBoard[n]));
        }
        require(isGridPosition(Cursor.Column) && isGridPosition(Cursor.Row));
        require(isGridPosition(EditCursor.Column) && isGridPosition(EditCursor.Row));
        require(GameMode == model.mode);
        bool inPlay = model.screen == fuzz::Screen::Play;
        require(MoveCount == (inPlay ? static_cast<float>(model.moves) : 0.0f));
        if (model.screen == fuzz::Screen::Selection) {
            require(PuzzleNumber == static_cast<float>(model.puzzle) && PuzzleCount == 5);
        }
        if (model.screen == fuzz::Screen::Editor) {
            require(EditCursor.Column == static_cast<float>(model.editCursor.column) &&
                    EditCursor.Row == static_cast<float>(model.editCursor.row));
        }
        if (!inPlay) {
            return;
        }
        require(Cursor.Column == static_cast<float>(model.cursor.column) &&
                Cursor.Row == static_cast<float>(model.cursor.row));
        require(screenShowsMoves(model.moves));
        if (model.playEntered) {
            std::copy(std::begin(Board), std::end(Board), std::begin(startBoard));
            int lit = static_cast<int>(std::count(Board + 1, Board + 26, 1.0f));
            if (GameMode == Random) {
                require(lit >= 1 && lit <= 10);
            }
            if (GameMode != Normal) {
                require(std::equal(Board + 1, Board + 26, StartBoard + 1));
            }
        }
        if (model.restarted) {
            require(std::equal(Board + 1, Board + 26, startBoard + 1));
        }
        checkStackDepth();
    }

    // Every poll in play happens at the same depth: a restart must not nest the play loop.
    [[gnu::noinline]] void checkStackDepth() {
        auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        if (playFrame == 0) {
            playFrame = frame;
        }
        require(frame + 1024 >= playFrame && frame <= playFrame + 1024);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harness harness;
    harness.keys = keysOf(data, size);

    // The random setup reads the clock: make it depend on the input, so a run can be repeated.
    long hundredths = static_cast<long>(size);
    for (std::size_t i = 0; i < size; ++i) {
        hundredths = (hundredths * 31 + data[i]) % 8640000;
    }
    startFreshRun(harness.keys, hundredths,
                  [&harness](std::size_t handedOut) { harness.afterKey(handedOut); });
    console::RunOutcome outcome = console::runProgram(quorbelMain);

    require(outcome.error.empty());
    if (outcome.keysRanOut) {
        // The keys ran out: every one of them was followed.
        require(harness.modelled == harness.keys.size());
    } else {
        // The program ended: the key after the last one followed must be Q in play.
        require(outcome.status == 0 && harness.modelled < harness.keys.size());
        harness.model.apply(harness.keys[harness.modelled]);
        require(harness.model.screen == fuzz::Screen::Ended);
    }
    return 0;
}
