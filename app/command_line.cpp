/*
 * Turns the arguments into a run of the game, a printed answer or a refusal. The first argument
 * picks the path: help and version are answered only from that place, and any other first argument
 * sends the whole line through the loop that fills the options from left to right. No value
 * returned means play; a value is the exit status, 0 once the answer is written, 1 when standard
 * output failed, 2 for a bad argument. The help is joined from three texts, the first and last
 * chosen by platform.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/program_output.h"

namespace {

#ifdef _WIN32
// The text starts right after the parenthesis, so the help opens without an empty line.
constexpr const char* UsageLine = R"(usage: quorbel [--record FILE]
       quorbel -h | --help | --version
)";
#else
constexpr const char* UsageLine = R"(usage: quorbel [--lines] [--record FILE]
       quorbel -h | --help | --version
)";
#endif

// The line break after the parenthesis belongs to the text and sets this part off from the usage
// lines. Indentation matters too: where the help ends up in a message box, messageBoxText starts a
// row at one or two spaces and joins deeper lines to the row before, so "  title      1 the five
// puzzles, ..." becomes "title: 1 the five puzzles, ...".
constexpr const char* UsageGame = R"(
Quorbel: turn out the lights of a 5x5 board, as on a DOS-era PC. Pressing a
cell flips it and its up to four neighbours; put every light out in as few
moves as you can.

Keys, screen by screen:
  title      1 the five puzzles, 2 a random board, 3 draw a board
             (nothing else; Q does not quit)
  selection  Left and Right choose the puzzle, Enter plays it
  editor     arrows move the frame, Enter lights or darkens a cell,
             Escape plays the board
  play       arrows move the frame, Enter presses the cell, Escape restarts,
             Q quits
A click or a tap does what its key would: a menu line, a triangle, the board
or a cell, the hint. No screen leads back to the title, nothing marks a solved
board, and some boards cannot be solved (puzzle 4 among them).

--record FILE writes what is played into FILE as it goes, as a key script that
quorbel-replay --keys FILE plays back to the same screens: the keys, the clicks
and taps (click:X,Y), and the time of day a random board was made from
(clock:HH:MM:SS.CC).
)";

#ifdef _WIN32
constexpr const char* UsagePlaces = R"(
It plays in a window; Alt+Enter or F11 fullscreen; closing it quits. Piped
standard input is read as keys (type keys.txt | quorbel), and a run where no
window can open plays headless on it.

Exit status: 0 when the game ends (Q, the window closed, the end of piped
input), 1 after a fatal run-time error, or output or a record FILE that cannot
be written, 2 for a bad argument. Quorbel reads no settings and writes no files
but the record.
)";
#else
// A raw string, so the \r in the printf example reaches the reader as a backslash and a letter,
// ready to be typed into a shell.
constexpr const char* UsagePlaces = R"(
Where it shows itself:
  a window      when there is a display; Alt+Enter or F11 fullscreen;
                closing it quits
  the terminal  when there is no display and standard input or output is a
                terminal, of any size that holds the screen (80 x 24 plays it
                all); Ctrl+C twice quits, Ctrl+Z suspends; TERM says what it
                can do, NO_COLOR takes the colours away; to use it while
                there is a display: env -u DISPLAY -u WAYLAND_DISPLAY quorbel
  headless      otherwise: each byte of standard input is a key, its end quits
                (printf '1\r\rq' |
                 env -u DISPLAY -u WAYLAND_DISPLAY quorbel > /dev/null)
Piped standard input is read as keys in the window and the terminal too.

Lines, for screen readers and braille displays: quorbel --lines, and any
terminal that cannot place the cursor (TERM=dumb, TERM not set), tells the
screen in plain lines and never writes an escape sequence; the keys are those
above. On a new screen: its text, line by line; where there is a board, a
line a row, "Row 1: lit dark lit lit dark" to "Row 5: ..."; in the editor and
in play the frame's cell, "Frame: row 1, column 1". After a key, only what
changed, in that order: the text ("Moves:  3", "Puzzle 2"); after a press the
rows of the board that changed, after any other change of it all five; the
"Frame:" line when the frame moved. The lines go where the game would be
drawn, or to standard output when neither standard input nor output is a
terminal (the keys then come from standard input).

Exit status: 0 when the game ends (Q, the window closed, Ctrl+C twice in the
terminal, the end of piped input), 1 after a fatal run-time error, a lost
display, or output or a record FILE that cannot be written, 2 for a bad
argument. A signal ends the game by that signal (the terminal is put back
first), except SIGTERM and SIGINT once the window is open: they close it,
status 0. Quorbel reads no settings and writes no files but the record.
See quorbel(6).
)";
#endif

}  // namespace

// The options are filled while the arguments are read, so they count only when nullopt comes back:
// "--lines --bogus" returns 2 with lines already true.
std::optional<int> handleCommandLine(int argc, const char* const* argv, ProgramOptions& options) {
    // Also covers an argc of 0; past this point argv[1] is a real string.
    if (argc < 2) {
        return std::nullopt;
    }
    std::string_view first = argv[1];
    bool help = first == "-h" || first == "--help";
    if (!help && first != "--version") {
        // The choices of a game, each at most once, in any order.
        for (int i = 1; i < argc; ++i) {
            std::string_view argument = argv[i];
            // Once a file is named, a second --record fails this test and ends in the error
            // branch: "--record a --record b" is refused at the second --record.
            if (argument == "--record" && options.recordPath.empty()) {
                // Checked before the step forward, since argv[argc] is null and a std::string
                // cannot be made from it.
                if (i + 1 == argc) {
                    printError("quorbel: --record needs a file (see quorbel --help)\n");
                    return 2;
                }
                // Steps over the file name, so the loop never tests it as an option: "--record
                // --lines" records into a file called --lines.
                options.recordPath = argv[++i];
#ifndef _WIN32
            } else if (argument == "--lines" && !options.lines) {
                options.lines = true;
#endif
            } else {
                // Help and version land here as well when they come later, as in "--lines --help".
                printError(std::string("quorbel: unexpected argument '") + argv[i] +
                           "' (see quorbel --help)\n");
                return 2;
            }
        }
        return std::nullopt;
    }
    if (argc > 2) {
        // Nothing may follow --help or --version.
        printError(std::string("quorbel: unexpected argument '") + argv[2] +
                   "' (see quorbel --help)\n");
        return 2;
    }
    if (help) {
        // Joined first and printed by one call, because on Windows each call may open a message
        // box of its own.
        printOutput(std::string(UsageLine) + UsageGame + UsagePlaces);
    } else {
        printOutput(std::string("quorbel ") + QUORBEL_VERSION + "\n");
    }
    // A help or a version that did not reach its reader (a full disk, a closed output) is no
    // answer: say so, rather than end as if it had been read.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        // Goes to standard error, as standard output is the stream that just failed.
        std::fprintf(stderr, "quorbel: cannot write standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
