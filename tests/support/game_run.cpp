/*
 * Plays the whole program in process from a list of key tokens and keeps its last screen for tests
 * to examine. The tokens are parsed first, then the state is reset, the program runs, and the
 * final frame is copied, so a result stays valid when another run starts. Text lookups work on the
 * character grid, while the board checks go by pixel colours.
 */
#include "support/game_run.h"

#include <sstream>
#include <stdexcept>

#include "console/clock.h"
#include "console/headless/headless.h"
#include "console/screen_report.h"
#include "console/screen_state.h"
#include "game/puzzle_book.h"
#include "game/screens.h"
#include "game/state.h"
#include "support/fresh_run.h"
#include "tools/replay/replay_options.h"

namespace {
// Rows count from 1; a row past the end comes back empty.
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

// Columns count characters, not bytes. In row 1 the seven shaded board cells take three bytes
// each, so column 40 starts at byte 53. The lead byte tells how many bytes a character has.
std::string GameRun::textAt(int r, int c, int length) const {
    std::string row = textRow(r);
    std::string out;
    int column = 1;
    for (std::size_t i = 0; i < row.size();) {
        std::size_t width = 1;
        unsigned char lead = static_cast<unsigned char>(row[i]);
        if (lead >= 0xF0)
            width = 4;
        else if (lead >= 0xE0)
            width = 3;
        else if (lead >= 0xC0)
            width = 2;
        if (column >= c && column < c + length) {
            out += row.substr(i, width);
        }
        i += width;
        ++column;
    }
    return out;
}

GameRun runGame(const std::vector<std::string>& keys, std::optional<long> clockHundredths) {
    std::vector<console::ScriptStep> texts;
    for (const std::string& token : keys) {
        auto key = replay::parseScriptToken(token);
        if (!key) {
            // Thrown while parsing, before any game state has been touched.
            throw std::invalid_argument("bad key token " + token);
        }
        texts.push_back(*key);
    }
    startFreshRun(std::move(texts), clockHundredths);
    GameRun run;
    run.outcome = console::runProgram(quorbelMain);
    // Releases the fixed clock, so that it does not reach a later test.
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
            // The middle of the cell, clear of outlines and frame: column 2, row 1 is pixel (25,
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

std::string boardPixelsDiff(const GameRun& run, const std::vector<int>& cells, int frameColumn,
                            int frameRow) {
    std::string diff;
    for (int y = 0; y <= 50; ++y) {
        for (int x = 0; x <= 50; ++x) {
            int expected;
            // The frame is tested first because it covers the outlines. For column 2, row 1 it
            // runs along x 20 and 30 and y 10 and 20. A negative column means that no frame is
            // expected.
            bool onFrame =
                frameColumn >= 0 && ((x >= 10 * frameColumn && x <= 10 * frameColumn + 10 &&
                                      (y == 10 * frameRow || y == 10 * frameRow + 10)) ||
                                     (y >= 10 * frameRow && y <= 10 * frameRow + 10 &&
                                      (x == 10 * frameColumn || x == 10 * frameColumn + 10)));
            if (onFrame) {
                expected = 2;
            } else if (x % 10 == 0 || y % 10 == 0) {
                expected = 4;
            } else {
                // Pixel (25, 15) gives 1 * 5 + 2 = 7. Coordinate 50 was taken by the outline
                // branch, so the index stays below 25.
                expected = cells[static_cast<std::size_t>(y / 10 * 5 + x / 10)] == 1 ? 11 : 0;
            }
            // Notes stop once 400 characters are reached, which keeps a wholly wrong board
            // readable. An empty result means a match.
            if (run.pixel(x, y) != expected && diff.size() < 400) {
                std::ostringstream note;
                note << "(" << x << "," << y << ")=" << int{run.pixel(x, y)} << " want " << expected
                     << "; ";
                diff += note.str();
            }
        }
    }
    // Nothing to the right of or below the board on its rows and columns but text.
    for (int y = 0; y < 64; ++y) {
        // 56 by 64 pixels are the seven text columns and four text rows that the board touches.
        for (int x = 0; x < 56; ++x) {
            bool board = x <= 50 && y <= 50;
            if (!board && run.pixel(x, y) != 0 && diff.size() < 400) {
                std::ostringstream note;
                note << "outside (" << x << "," << y << "); ";
                diff += note.str();
            }
        }
    }
    return diff;
}

// Counts from the top left cell, where the frame stands when play begins.
std::vector<std::string> moveTo(int column, int row) {
    return repeat("Right", column) + repeat("Down", row);
}
