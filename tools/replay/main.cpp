// quorbel-replay: runs the game headless from a key script and reports the screen.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/board_view.h"
#include "console/clock.h"
#include "console/headless/headless.h"
#include "console/palette.h"
#include "console/recorder.h"
#include "console/run.h"
#include "console/screen_report.h"
#include "console/screen_state.h"
#include "game/pointing.h"
#include "game/screens.h"
#include "tools/replay/png_writer.h"
#include "tools/replay/replay_options.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// Standard output flushed; false, said on standard error, when it could not be written (closed,
// a full disk): a report or a help that is lost must not pass for one that was read. A reader
// that went away ends this process by SIGPIPE, as for any filter.
bool flushedOutput() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "quorbel-replay: cannot write standard output: %s\n",
                     std::strerror(errno));
        return false;
    }
    return true;
}

// The board as the game describes it: '#' lit, '.' dark, and the frame's cell from 1.
void printBoard(const console::BoardView& board) {
    if (!board.shown()) {
        std::puts("no board");
        return;
    }
    for (int row = 0; row < board.rows; ++row) {
        std::string line;
        for (int column = 0; column < board.columns; ++column) {
            line += board.isLit(row, column) ? '#' : '.';
        }
        std::puts(line.c_str());
    }
    if (board.framed()) {
        std::printf("frame %d %d\n", board.frameRow + 1, board.frameColumn + 1);
    } else {
        std::puts("frame none");
    }
}

// A bad token or an unreadable script met while the keys were being taken.
int badKeys(const replay::KeySource& keys) {
    std::fprintf(stderr, "%s\n%s\n", keys.error().c_str(), replay::Usage);
    return 2;
}

int cannotWrite(const std::string& path) {
    std::fprintf(stderr, "quorbel-replay: cannot write '%s': %s\n", path.c_str(),
                 std::strerror(errno));
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The report's bytes as on Linux: a line ends in LF alone.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty()) {
        std::fprintf(stderr, "%s\n", replay::Usage);
        return 2;
    }
    std::string error;
    auto options = replay::parseOptions(arguments, error);
    if (!options) {
        std::fprintf(stderr, "%s\n%s\n", error.c_str(), replay::Usage);
        return 2;
    }
    if (options->help) {
        std::fputs(replay::Help, stdout);
        return flushedOutput() ? 0 : 2;
    }
    if (options->palette) {
        // The one place the test drivers read the colours from.
        for (const console::Rgb& rgb : console::VgaPalette) {
            std::printf("%02X%02X%02X\n", rgb.r, rgb.g, rgb.b);
        }
        return flushedOutput() ? 0 : 2;
    }
    replay::KeySource& keys = options->keys;
    if (options->decodeOnly) {
        // The benchmark's reference: the cost of reading and decoding the script alone.
        std::size_t count = 0;
        for (console::ScriptStep step; keys.next(step);) {
            ++count;
        }
        if (!keys.error().empty()) {
            return badKeys(keys);
        }
        std::printf("%zu keys\n", count);
        return flushedOutput() ? 0 : 2;
    }
    console::fixTimeOfDay(options->clockHundredths);
    // A clock token right after a key is the time of day the game reads for that key.
    static replay::KeySource* clockTokens = nullptr;
    clockTokens = &keys;
    console::onTimeOfDayRead([] { clockTokens->takeClockTokens(); });
    console::ApngRecorder animation(options->frameMs);
    if (!options->apngPath.empty()) {
        console::setRecorder(&animation);
    }
    offerPointing();
    console::setPresenter(console::makeStreamedScriptPresenter(
        [&keys](console::ScriptStep& step) { return keys.next(step); }));
    console::RunOutcome outcome = console::runProgram(quorbelMain);
    console::setRecorder(nullptr);
    if (!keys.error().empty()) {
        return badKeys(keys);
    }

    console::Frame frame = console::currentFrame();
    if (options->text) {
        std::fputs(console::screenText(frame).c_str(), stdout);
    }
    if (options->colors) {
        std::fputs(console::screenColors(frame).c_str(), stdout);
    }
    if (options->board) {
        printBoard(console::shownBoard());
    }
    if (!flushedOutput()) {
        return 2;
    }
    if (!options->pngPath.empty() && !console::writePng(frame, options->pngPath)) {
        return cannotWrite(options->pngPath);
    }
    if (!options->apngPath.empty() && !animation.write(options->apngPath)) {
        return cannotWrite(options->apngPath);
    }
    return outcome.status;
}
