// quorbel-replay: runs the game headless from a key script and reports the screen.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/clock.h"
#include "console/headless/headless.h"
#include "console/palette.h"
#include "console/run.h"
#include "console/screen_report.h"
#include "console/screen_state.h"
#include "game/pointing.h"
#include "game/screens.h"
#include "tools/replay/png_writer.h"
#include "tools/replay/replay_options.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    auto options = replay::parseOptions(arguments, error);
    if (!options) {
        std::fprintf(stderr, "%s\n%s\n", error.c_str(), replay::Usage);
        return 2;
    }
    if (options->help) {
        std::fputs(replay::Help, stdout);
        return 0;
    }
    if (options->palette) {
        // The one place the test drivers read the colours from.
        for (const console::Rgb& rgb : console::VgaPalette) {
            std::printf("%02X%02X%02X\n", rgb.r, rgb.g, rgb.b);
        }
        return 0;
    }
    if (options->decodeOnly) {
        // The benchmark's reference: the cost of reading and decoding the script alone.
        std::printf("%zu keys\n", options->keys.size());
        return 0;
    }
    console::fixTimeOfDay(options->clockHundredths);
    offerPointing();
    console::setPresenter(console::makeScriptPresenter(std::move(options->keys)));
    console::RunOutcome outcome = console::runProgram(quorbelMain);

    console::Frame frame = console::currentFrame();
    if (options->text) {
        std::fputs(console::screenText(frame).c_str(), stdout);
    }
    if (options->colors) {
        std::fputs(console::screenColors(frame).c_str(), stdout);
    }
    // A report that cannot be written (standard output closed, disk full) must not pass for
    // an empty one. A reader that went away ends this process by SIGPIPE, as for any filter.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "quorbel-replay: cannot write standard output: %s\n",
                     std::strerror(errno));
        return 2;
    }
    if (!options->pngPath.empty() && !console::writePng(frame, options->pngPath)) {
        std::fprintf(stderr, "quorbel-replay: cannot write '%s': %s\n", options->pngPath.c_str(),
                     std::strerror(errno));
        return 2;
    }
    return outcome.status;
}
