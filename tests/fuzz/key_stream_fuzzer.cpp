// Fuzzing the whole game with arbitrary key streams, from start-up on the scripted presenter.
// After every key the game state, the texts and the board on the screen must agree with what
// the keys alone say about them. The screen is compared only where something changed: where
// the model says the board changed, and where the console says pixels changed.
//
// The keys are those the script presenter hands out: byte 0 and the byte after it are one
// extended key (as the window's and the terminal's keys are), every other byte a key of its
// own. (Piped input differs: there each byte is a key, as on the old machine, so byte 0 and
// then "M" are two keys.) The model follows the very keys the game reads.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "console/clock.h"
#include "console/headless/headless.h"
#include "console/number_form.h"
#include "console/presenter.h"
#include "console/run.h"
#include "console/screen.h"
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

// Whether `count` bytes are the same. (libFuzzer looks at a memcmp only when it finds a
// difference.)
bool sameBytes(const void* a, const void* b, std::size_t count) {
    return std::memcmp(a, b, count) == 0;
}

bool isCellValue(float v) {
    return v == 0 || v == 1;
}
bool isGridPosition(float v) {
    return v == 0 || v == 1 || v == 2 || v == 3 || v == 4;
}

// A text as the text cells from row, column (from 1) on record it: a prefix and a number in
// the number form with its blank.
bool screenShows(int row, int column, std::string_view prefix, float number) {
    char text[32];
    console::Text form = console::numberForm(number);
    std::memcpy(text, prefix.data(), prefix.size());
    std::memcpy(text + prefix.size(), form.data(), form.size());
    text[prefix.size() + form.size()] = ' ';
    return console::textShownAt(row, column,
                                std::string_view(text, prefix.size() + form.size() + 1));
}

// The board as the game draws it: every cell's outline in colour 4, its inside 11 when lit,
// and the frame's outline in colour 2 over the outlines.
constexpr int BoardPixels = 51;

struct Area {
    int left = BoardPixels, top = BoardPixels, right = 0, bottom = 0;  // half-open
    void add(int x1, int y1, int x2, int y2) {
        left = std::min(left, x1), top = std::min(top, y1);
        right = std::max(right, x2), bottom = std::max(bottom, y2);
    }
    bool empty() const { return right <= left || bottom <= top; }
};

struct ExpectedBoard {
    std::array<std::uint8_t, BoardPixels * BoardPixels> pixels{};
    fuzz::BoardCells cells{};
    bool frameShown = false;
    fuzz::CellAt frame;

    void paint(int x1, int y1, int x2, int y2, std::uint8_t color) {
        for (int y = y1; y <= y2; ++y) {
            std::memset(&pixels[static_cast<std::size_t>(y * BoardPixels + x1)], color,
                        static_cast<std::size_t>(x2 - x1 + 1));
        }
    }
    void paintInside(int cell, Area& changed) {
        int x = cell % 5 * 10, y = cell / 5 * 10;
        paint(x + 1, y + 1, x + 9, y + 9, cells[static_cast<std::size_t>(cell)] ? 11 : 0);
        changed.add(x + 1, y + 1, x + 10, y + 10);
    }
    void paintOutline(fuzz::CellAt at, std::uint8_t color, Area& changed) {
        int x = at.column * 10, y = at.row * 10;
        paint(x, y, x + 10, y, color);
        paint(x, y + 10, x + 10, y + 10, color);
        paint(x, y, x, y + 10, color);
        paint(x + 10, y, x + 10, y + 10, color);
        changed.add(x, y, x + 11, y + 11);
    }

    // The board as the model has it now; what changed since the last time.
    Area follow(const fuzz::ScreenModel& model, bool afresh) {
        Area changed;
        if (afresh) {
            cells = model.board;
            pixels.fill(0);
            for (int cell = 0; cell < 25; ++cell) {
                paintOutline({cell % 5, cell / 5}, 4, changed);
                paintInside(cell, changed);
            }
            frameShown = false;
        }
        bool boardChanged = !sameBytes(cells.data(), model.board.data(), cells.size());
        for (int cell = 0; boardChanged && cell < 25; ++cell) {
            if (cells[static_cast<std::size_t>(cell)] !=
                model.board[static_cast<std::size_t>(cell)]) {
                cells[static_cast<std::size_t>(cell)] = model.board[static_cast<std::size_t>(cell)];
                paintInside(cell, changed);
            }
        }
        bool shown = model.frameShown();
        if (shown != frameShown || (shown && !(model.frame() == frame))) {
            if (frameShown) {
                paintOutline(frame, 4, changed);
            }
            frameShown = shown;
            frame = model.frame();
            if (frameShown) {
                paintOutline(frame, 2, changed);
            }
        }
        return changed;
    }

    // Whether the screen shows this board in the area.
    bool shownIn(const Area& area) const {
        const auto& screen = console::screenState().pixels;
        for (int y = area.top; y < area.bottom; ++y) {
            if (!sameBytes(&screen[static_cast<std::size_t>(y * console::ScreenWidth + area.left)],
                           &pixels[static_cast<std::size_t>(y * BoardPixels + area.left)],
                           static_cast<std::size_t>(area.right - area.left))) {
                return false;
            }
        }
        return true;
    }
};

struct Harness {
    std::vector<console::Text> keys;
    fuzz::ScreenModel model;
    ExpectedBoard expected;
    std::size_t modelled = 0;               // keys the model has followed
    int shownMoves = -1, shownPuzzle = -1;  // as last checked on the screen
    fuzz::BoardCells boardCells{};          // the model's board, and as the game's numbers
    std::array<float, 25> boardNumbers{};
    float startBoard[26] = {};
    std::uintptr_t playFrame = 0;  // stack depth of the first poll in play

    void afterKey(std::size_t handedOut, const console::Frame& frame) {
        require(handedOut == modelled + 1);
        require(KeyText == keys[modelled]);  // the model follows the key the game read
        model.apply(keys[modelled++]);
        require(model.screen != fuzz::Screen::Ended);  // Q in play must have ended the run
        if (model.playEntered && model.mode == Random) {
            fuzz::BoardCells cells{};
            for (int n = 1; n <= 25; ++n) {
                cells[static_cast<std::size_t>(n - 1)] = Board[n] == 1;
            }
            model.takeRandomBoard(cells);
        }
        checkState();
        checkTexts(frame.changed);
        checkScreen(frame.changed);
    }

    void checkState() {
        // The board as the model has it, cell by cell 1 or 0, on every screen (all dark on
        // the title): one comparison of the 25 numbers.
        if (!sameBytes(boardCells.data(), model.board.data(), boardCells.size())) {
            boardCells = model.board;
            for (std::size_t i = 0; i < boardNumbers.size(); ++i) {
                boardNumbers[i] = boardCells[i] ? 1.0f : 0.0f;
            }
        }
        require(sameBytes(Board + 1, boardNumbers.data(), sizeof boardNumbers));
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
        if (model.playEntered) {
            for (int n = 1; n <= 25; ++n) {
                require(isCellValue(StartBoard[n]));
            }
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

    // The texts of the screen in front of the player, as its text cells record them: those
    // that change after a key every time, the others when the screen appears (checkScreen
    // sees that nothing changes where they stand).
    void checkTexts(const console::Rect& changed) {
        bool entered = model.screenEntered || modelled == 1;
        // The number on the top row, again when it changes or anything there changed.
        bool topRow = entered || model.moves != shownMoves || model.puzzle != shownPuzzle ||
                      (!changed.empty() && changed.top < console::CellHeight);
        shownMoves = model.moves;
        shownPuzzle = model.puzzle;
        switch (model.screen) {
            case fuzz::Screen::Title:
                require(!entered || (console::textShownAt(8, 20, "Quorbel - By Korvane") &&
                                     console::textShownAt(14, 20, "3) Cutsom Mode")));
                break;
            case fuzz::Screen::Selection:
                require(!topRow || screenShows(1, 30, "Puzzle", static_cast<float>(model.puzzle)));
                require(!entered || console::textShownAt(18, 20, "Press \x11 and \x10 to select"));
                break;
            case fuzz::Screen::Editor:
                require(!entered || console::textShownAt(10, 30, "Press escape to play"));
                break;
            case fuzz::Screen::Play:
                require(!topRow || screenShows(1, 40, "Moves: ", static_cast<float>(model.moves)));
                require(!entered || console::textShownAt(10, 1, "Press escape to restart"));
                break;
            case fuzz::Screen::Ended:
                break;
        }
    }

    // The board where it changed. Unless the screen changed, nothing changed below the board's
    // rows (the texts printed again there show the same), and nothing at all on the title.
    void checkScreen(const console::Rect& changed) {
        if (!model.screenEntered) {
            require(changed.empty() || changed.bottom <= BoardPixels);
            require(changed.empty() || model.screen != fuzz::Screen::Title);
        }
        if (!model.showsBoard()) {
            return;
        }
        Area area = expected.follow(model, model.screenEntered);
        if (!changed.empty() && changed.left < BoardPixels && changed.top < BoardPixels) {
            area.add(changed.left, changed.top, std::min(changed.right, BoardPixels),
                     std::min(changed.bottom, BoardPixels));
        }
        require(area.empty() || expected.shownIn(area));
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
                  [&harness](std::size_t handedOut, const console::Frame& frame) {
                      harness.afterKey(handedOut, frame);
                  });
    console::RunOutcome outcome = console::runProgram(quorbelMain);
    // Freed here rather than at the next run's start: a run that keeps nothing is one that
    // libFuzzer need not run again to look for a leak.
    console::setPresenter(nullptr);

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
